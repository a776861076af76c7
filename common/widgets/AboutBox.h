// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

// A program's About box: its icon (when it has one), name, what it is for
// and its version.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    struct Contents {
        QString windowTitle; // "About ..."
        QString programName;
        QString description;
        QString version;
        QIcon icon; // none: no picture
    };

    explicit AboutBox(const Contents& contents, QWidget* parent = nullptr);
};
