// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include "HelpTopics.h"
#include "WidgetNames.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QPointer<HelpWindow>& theWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = WidgetNames::named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Linktally Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);

    QPushButton* contents = button("cmdContents", tr("Contents"), this);
    QPushButton* back = button("cmdBack", tr("Back"), this);
    QPushButton* close = button("cmdClose", tr("Close"), this);
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { showPage(HelpTopics::kContents); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(560, 520);
}

HelpWindow* HelpWindow::showTopic(int contextNumber, QWidget* from) {
    QWidget* home = from ? from->window() : nullptr;
    // Over an open modal dialog only that dialog's own windows take input:
    // the help window then belongs to it while it is open.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = home;
    QPointer<HelpWindow>& window = theWindow();
    if (!window)
        window = new HelpWindow(owner);
    window->moveTo(owner);
    if (auto* dialog = qobject_cast<QDialog*>(owner); dialog && owner != home)
        window->returnHomeWhenClosed(dialog, home);
    window->showPage(contextNumber);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Keeps its place on the screen when it changes owner.
void HelpWindow::moveTo(QWidget* owner) {
    if (parentWidget() == owner)
        return;
    const QRect placed = geometry();
    const bool shown = isVisible();
    setParent(owner, Qt::Window);
    setGeometry(placed);
    setVisible(shown);
}

// Help outlives the dialog that opened it: when the dialog closes the
// window goes back to the window the dialog was opened from, still shown.
void HelpWindow::returnHomeWhenClosed(QDialog* dialog, QWidget* home) {
    connect(dialog, &QDialog::finished, this, [this, dialog, home = QPointer<QWidget>(home)] {
        if (parentWidget() == dialog)
            moveTo(home);
    });
}

HelpWindow* HelpWindow::current() {
    return theWindow();
}

void HelpWindow::showPage(int contextNumber) {
    m_browser->setSource(HelpTopics::page(contextNumber));
}

// Only the program's own pages are followed.
void HelpWindow::follow(const QUrl& link) {
    const QUrl target = m_browser->source().resolved(link);
    if (target.scheme() == QLatin1String("qrc"))
        m_browser->setSource(target);
}
