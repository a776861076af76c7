// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QDialog;
class QTextBrowser;
class QUrl;

// "Linktally Help": shows the help pages built into the program. One window
// serves the whole program; it follows links between the pages and loads
// nothing from outside the program.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the page of a context number in the program's help window,
    // on top of `from`, or of the modal dialog that is open.
    static HelpWindow* showTopic(int contextNumber, QWidget* from = nullptr);

    // The window shown by the last showTopic, if it is still open.
    static HelpWindow* current();

    void showPage(int contextNumber);
    QTextBrowser* browser() const { return m_browser; }

private:
    explicit HelpWindow(QWidget* parent);
    void follow(const QUrl& link);
    void moveTo(QWidget* owner);
    void returnHomeWhenClosed(QDialog* dialog, QWidget* home);

    QTextBrowser* m_browser;
};
