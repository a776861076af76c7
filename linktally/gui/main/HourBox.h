// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A text box for an hour of the day: whatever is typed becomes a number from
// 0 to 23 at once (25 becomes 23, -3 becomes 0, 12abc becomes 12); a number
// still being typed (7. on the way to 7.5) is left as it stands, and the box
// may be left empty.
class HourBox : public QLineEdit {
    Q_OBJECT
public:
    explicit HourBox(QWidget* parent = nullptr);

    // The text the box shows for typed text.
    static QString hourText(const QString& typed);

private:
    void keepAnHour(const QString& typed);
};
