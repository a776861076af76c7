// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QWidget;

// Looks at a shown window the way a person reads it: every visible text
// must fit the room it is drawn in, after the style's margins and with the
// parents' clipping. Looked at: label texts (word wrap aware), button,
// check box and radio button texts (beside their indicator), group box
// titles, tab texts, header section titles, the current text of line edits
// and drop-downs, and the data cells of item views on screen, which may
// elide only when resting the pointer on the cell shows its whole text as a
// tooltip. A label may elide too when it says so (a true "elided" property)
// and shows its whole text as a tooltip the same way. The window itself must fit its screen's
// available geometry. Window captions are the window manager's and are not looked at.
namespace TextFit {

// One line per text that does not fit, "objectName: 'text' needs N px, has
// M px" (a control without a name is named by its class and its nearest
// named parent); empty when everything fits.
QStringList faults(QWidget* window);

// The font sizes of common desktops a fit test looks at, in points.
inline const QList<int> kDesktopFontSizes = {9, 11, 14};

// Sets the size of the application's font, which every window then takes.
void setFontSize(int points);

} // namespace TextFit
