// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

namespace TextFit {
namespace {

// What a control is called in a fault: its name, else its class and the
// nearest named parent.
QString nameOf(const QWidget* widget) {
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // For example, an unnamed QPushButton whose nearest named ancestor is settingsPage is called
    // "QPushButton in settingsPage". With no named ancestor, only the class name is left.
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (!parent->objectName().isEmpty())
            return name + QStringLiteral(" in ") + parent->objectName();
    return name;
}

// The part of the widget (in its own coordinates) that its parents do not clip.
QRect unclipped(const QWidget* widget) {
    QRect visible = widget->rect();
    // Each step intersects the visible part with one ancestor's rectangle, mapped into the
    // widget's coordinates, and stops at the window. For example, a 200 px wide label at x 150 in
    // a 300 px wide parent keeps the rectangle (0, 0, 150, h), because the parent maps to x -150.
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        visible &= QRect(widget->mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    return visible;
}

// Collects the report lines for one window. run() first compares the window with its screen, then
// checks each visible child by its kind and returns every line gathered.
class Checker {
public:
    explicit Checker(QWidget* window)
        : m_window(window) {}

    QStringList run() {
        checkScreen();
        for (QWidget* widget : m_window->findChildren<QWidget*>()) {
            // Hidden widgets are skipped, and so are widgets that are windows of their own, such
            // as dialogs parented to this window.
            if (!widget->isVisible() || widget->window() != m_window)
                continue;
            // The first matching kind gives a widget its one text check. Item views get the cell
            // check separately below, so a QHeaderView, which is also an item view, goes through
            // both checkHeader and checkCells.
            if (auto* label = qobject_cast<QLabel*>(widget))
                checkLabel(label);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                checkButton(button);
            else if (auto* box = qobject_cast<QGroupBox*>(widget))
                checkGroupBox(box);
            else if (auto* tabs = qobject_cast<QTabBar*>(widget))
                checkTabs(tabs);
            else if (auto* header = qobject_cast<QHeaderView*>(widget))
                checkHeader(header);
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                checkLineEdit(edit);
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                checkComboBox(combo);
            if (auto* view = qobject_cast<QAbstractItemView*>(widget))
                checkCells(view);
        }
        return m_faults;
    }

private:
    enum class Axis { Width, Height };

    // For example, a button named ok whose text needs 80 px but has 64 px gives the line "ok: 'OK'
    // needs 80 px, has 64 px".
    void fault(const QWidget* widget, const QString& text, int needs, int has,
               Axis axis = Axis::Width) {
        const QString format = axis == Axis::Width
                                   ? QStringLiteral("%1: '%2' needs %3 px, has %4 px")
                                   : QStringLiteral("%1: '%2' needs %3 px of height, has %4 px");
        m_faults << format.arg(nameOf(widget), text).arg(needs).arg(has);
    }

    // The text of `size` drawn with `alignment` in `room` must lie within the
    // part of `room` its parents leave visible.
    void checkPlaced(const QWidget* widget, const QString& text, QSize size,
                     Qt::Alignment alignment, const QRect& room) {
        // Places the text as the style would, with left and right swapped in a right-to-left
        // layout. For example, text 120 px wide centred in a room 100 px wide starting at 0 spans
        // -10 to 109 and is reported as needing 120 px with 100 px.
        const QRect drawn = QStyle::alignedRect(
            widget->layoutDirection(),
            QStyle::visualAlignment(widget->layoutDirection(), alignment), size, room);
        const QRect visible = room & unclipped(widget);
        // Width is checked before height, so a text too big both ways yields one width line only.
        if (drawn.left() < visible.left() || drawn.right() > visible.right())
            fault(widget, text, size.width(), visible.width());
        else if (drawn.top() < visible.top() || drawn.bottom() > visible.bottom())
            fault(widget, text, size.height(), visible.height(), Axis::Height);
    }

    // The frame includes the window manager's decoration, and the available geometry leaves out
    // panels. A window without a screen is not checked.
    void checkScreen() {
        const QScreen* screen = m_window->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        const QString what = QStringLiteral("window ") + m_window->windowTitle();
        if (frame.width() > available.width())
            fault(m_window, what, frame.width(), available.width());
        if (frame.height() > available.height())
            fault(m_window, what, frame.height(), available.height(), Axis::Height);
    }

    void checkLabel(QLabel* label) {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        const int margin = label->margin();
        // The room is the contents rectangle less the label's margin on all four sides.
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        // A negative indent on a framed label is taken as half the width of an 'x' less the
        // margin. For example, an 'x' 8 px wide with margin 1 gives indent 3.
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(u'x') / 2 - margin;
        if (indent > 0) {
            const Qt::Alignment align =
                QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            // The indent narrows only the side the text is aligned to, so horizontally centred
            // text keeps its full room.
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
        }
        // The text is measured at the room's width, so a word-wrapping label wraps there and may
        // need extra height instead of width.
        QSize size = labelTextSize(label, room.width());
        // An eliding label may be narrower than its text when its tooltip says it all.
        if (label->property("elided").toBool() && showsToolTip(label, label->rect().center(), text))
            size.setWidth(std::min(size.width(), room.width()));
        // The label's own alignment is passed on, and checkPlaced mirrors it for right-to-left
        // layouts.
        checkPlaced(label, text, size, label->alignment(), room);
    }

    // Rich text, whether set so or guessed by Qt::mightBeRichText, is laid out in a QTextDocument
    // with the label's font and no document margin. It wraps at width only when the label wraps,
    // and its ideal width and height are rounded up. Plain text is measured with the label's font
    // metrics.
    static QSize labelTextSize(const QLabel* label, int width) {
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            if (label->wordWrap())
                document.setTextWidth(width);
            return {int(std::ceil(document.idealWidth())),
                    int(std::ceil(document.size().height()))};
        }
        int flags = Qt::TextExpandTabs;
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        // With a buddy, '&' marks a shortcut letter rather than being drawn, so it takes no width.
        if (label->buddy())
            flags |= Qt::TextShowMnemonic;
        // 1 << 20 is 1,048,576 px, a bound no text reaches. Unwrapped text therefore measures at
        // its natural size, while wrapped text is bounded by width.
        const int limit = 1 << 20;
        return label->fontMetrics()
            .boundingRect(QRect(0, 0, label->wordWrap() ? width : limit, limit), flags,
                          label->text())
            .size();
    }

    void checkButton(QAbstractButton* button) {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        // The option is filled the way the button paints itself, so the style returns the same
        // contents rectangle it draws into.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        // Check boxes and radio buttons have their own contents sub-elements, which leave out the
        // indicator.
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (auto* push = qobject_cast<QPushButton*>(button)) {
            // Flat and default features go into the option because the style may reserve different
            // margins for them.
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
            if (push->isDefault() || push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        // Other buttons, such as tool buttons, take their whole rectangle as room.
        const QRect room = qobject_cast<QPushButton*>(button) || qobject_cast<QCheckBox*>(button) ||
                                   qobject_cast<QRadioButton*>(button)
                               ? button->style()->subElementRect(contents, &option, button)
                               : button->rect();
        // An icon adds its width plus a 4 px gap. For example, a 16 px icon with 60 px of text
        // needs 80 px.
        QSize size = button->fontMetrics().size(Qt::TextShowMnemonic, text);
        if (!option.icon.isNull())
            size.rwidth() += option.iconSize.width() + 4;
        // Push button text is centred. Check box and radio button text starts at the left.
        const Qt::Alignment alignment = contents == QStyle::SE_PushButtonContents
                                            ? Qt::AlignCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter;
        checkPlaced(button, text, size, alignment, room);
    }

    void checkGroupBox(QGroupBox* box) {
        const QString title = box->title();
        if (title.isEmpty())
            return;
        // The option mirrors the box's title alignment, flatness and check box, so the style puts
        // the label where it draws it.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = title;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        // The title may take the box's width from where the style starts it.
        const QRect room(
            label.topLeft(),
            QSize(std::max(label.width(), box->width() - label.left()), label.height()));
        // For example, a label at left 8 and 40 px wide in a 200 px wide box gets a room of
        // max(40, 192) = 192 px, still clipped to the box.
        checkPlaced(box, title, box->fontMetrics().size(Qt::TextShowMnemonic, title),
                    Qt::AlignLeft | Qt::AlignVCenter, room & box->rect());
    }

    void checkTabs(QTabBar* tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            // Hidden tabs and tabs without text are skipped, and each other tab is checked against
            // its own text rectangle from the style.
            if (!tabs->isTabVisible(i) || tabs->tabText(i).isEmpty())
                continue;
            QStyleOptionTab option;
            option.initFrom(tabs);
            option.rect = tabs->tabRect(i);
            option.text = tabs->tabText(i);
            option.icon = tabs->tabIcon(i);
            option.iconSize = tabs->iconSize();
            option.shape = tabs->shape();
            option.documentMode = tabs->documentMode();
            const QRect room =
                tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
            const QSize size = tabs->fontMetrics().size(Qt::TextShowMnemonic, option.text);
            // West and east tabs draw their text turned by a quarter, so the text size is swapped.
            // For example, 90 by 16 becomes 16 by 90.
            const bool vertical =
                option.shape == QTabBar::RoundedWest || option.shape == QTabBar::RoundedEast ||
                option.shape == QTabBar::TriangularWest || option.shape == QTabBar::TriangularEast;
            checkPlaced(tabs, option.text, vertical ? size.transposed() : size, Qt::AlignCenter,
                        room);
        }
    }

    void checkHeader(QHeaderView* header) {
        const QAbstractItemModel* model = header->model();
        if (!model)
            return;
        const bool horizontal = header->orientation() == Qt::Horizontal;
        for (int section = 0; section < header->count(); ++section) {
            // Hidden sections and sections of zero size show nothing and are skipped.
            const int size = header->sectionSize(section);
            if (header->isSectionHidden(section) || size <= 0)
                continue;
            const QString text =
                model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int position = header->sectionViewportPosition(section);
            QStyleOptionHeader option;
            option.initFrom(header);
            // The option covers the section where it lies in the viewport, across the viewport's
            // full height or width.
            option.rect = horizontal ? QRect(position, 0, size, header->viewport()->height())
                                     : QRect(0, position, header->viewport()->width(), size);
            option.section = section;
            option.text = text;
            option.orientation = header->orientation();
            option.textAlignment = header->defaultAlignment();
            if (horizontal)
                option.state |= QStyle::State_Horizontal;
            // The sort indicator goes into the option so that the label room is computed with the
            // arrow this section shows.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder
                                           ? QStyleOptionHeader::SortDown
                                           : QStyleOptionHeader::SortUp;
            // A section of the selection is drawn in bold.
            QFont font = header->font();
            // Bold applies only when the header highlights sections and the section's row or
            // column meets the selection.
            const QItemSelectionModel* selection = header->selectionModel();
            if (header->highlightSections() && selection &&
                (horizontal ? selection->columnIntersectsSelection(section, header->rootIndex())
                            : selection->rowIntersectsSelection(section, header->rootIndex())))
                font.setBold(true);
            const QRect room =
                header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QFontMetrics metrics(font);
            // A header label is measured as one line, with the width of its whole text and the
            // font's height.
            const QSize needed(metrics.horizontalAdvance(text), metrics.height());
            // A section scrolled out of the header is reached by scrolling: only its own
            // room counts.
            if (needed.width() > room.width())
                fault(header, text, needed.width(), room.width());
            else if (needed.height() > room.height())
                fault(header, text, needed.height(), room.height(), Axis::Height);
        }
    }

    void checkLineEdit(QLineEdit* edit) {
        // displayText is what the field shows, so a password field is measured by its mask
        // characters.
        const QString text = edit->displayText();
        if (text.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        // Without a frame the frame width is 0, and the contents rectangle grows by that much.
        option.lineWidth =
            edit->hasFrame()
                ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        room = room.marginsRemoved(edit->textMargins());
        room.adjust(2, 0, -2, 0); // the line edit's own margin around its text
        const QSize size(edit->fontMetrics().horizontalAdvance(text), edit->fontMetrics().height());
        checkPlaced(edit, text, size, Qt::AlignLeft | Qt::AlignVCenter, room);
    }

    void checkComboBox(QComboBox* combo) {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return; // an editable drop-down shows its text in a line edit
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        option.subControls = QStyle::SC_All;
        // The style's edit field is the part left beside the drop-down arrow. The text is checked
        // in it, narrowed by 1 px on each side.
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        const QSize size(combo->fontMetrics().horizontalAdvance(option.currentText),
                         combo->fontMetrics().height());
        checkPlaced(combo, option.currentText, size, Qt::AlignLeft | Qt::AlignVCenter,
                    field.adjusted(1, 0, -1, 0));
    }

    // Each cell on screen shows its whole text, or elides it and shows it
    // whole as the tooltip a person gets by resting the pointer on it.
    void checkCells(QAbstractItemView* view) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QRect screen = view->viewport()->rect();
        // The cell's usable width is its width less this margin on both sides. For example, a
        // focus margin of 2 gives 3, so a 100 px cell has 94 px.
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int columns = model->columnCount(view->rootIndex());
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            // This stays true only while no cell of the row starts at or above the viewport's
            // bottom. It then ends the scan after this row.
            bool belowTheScreen = true;
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                if (cell.isValid() && cell.top() <= screen.bottom())
                    belowTheScreen = false;
                // Cells scrolled fully out of the viewport in either direction are not checked.
                if (!cell.intersects(screen))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const QVariant fontData = index.data(Qt::FontRole);
                // A cell with its own font, from the font role, is measured with that font.
                // Otherwise the view's font is used.
                const QFontMetricsF metrics(fontData.isValid() ? fontData.value<QFont>()
                                                               : view->font());
                // Fractions count: the style shortens a text a fraction too wide.
                const int needs = int(std::ceil(metrics.horizontalAdvance(text)));
                const int has = cell.width() - 2 * margin;
                // Height is checked first. A width overflow is reported only when the view does
                // not elide, or when resting on the cell shows no tooltip with the whole text.
                if (metrics.height() > cell.height())
                    fault(view, text, int(std::ceil(metrics.height())), cell.height(),
                          Axis::Height);
                else if (needs > has && (view->textElideMode() == Qt::ElideNone ||
                                         !showsToolTip(view->viewport(), cell.center(), text)))
                    fault(view, text, needs, has);
            }
            if (belowTheScreen)
                return; // rows go down the view: the rest are out of sight too
        }
    }

    // Rests the pointer at `at`: does the tooltip show `text`, alone or as
    // its first line (above what the widget tells of it)?
    static bool showsToolTip(QWidget* widget, QPoint at, const QString& text) {
        // Any earlier tooltip is hidden first so its text is not read. The tooltip is hidden again
        // afterwards so the next check starts with none shown.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        const QString shownText = QToolTip::text();
        // For example, a shown text of "Long name\nlast used today" matches "Long name". "Long
        // name plus" does not match, because the text must end or break at a newline.
        const bool shown =
            QToolTip::isVisible() && (shownText == text || shownText.startsWith(text + u'\n'));
        QToolTip::hideText();
        return shown;
    }

    QWidget* m_window;
    QStringList m_faults;
};

} // namespace

// A fresh Checker is made on each call, so the list holds only this window's current lines. An
// empty list means every text fits.
QStringList faults(QWidget* window) {
    return Checker(window).run();
}

void setFontSize(int points) {
    QFont font = QApplication::font();
    // Only the point size changes. The application font's family and other properties stay as they
    // were.
    font.setPointSize(points);
    QApplication::setFont(font);
}

} // namespace TextFit
