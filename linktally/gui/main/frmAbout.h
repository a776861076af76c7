#pragma once

#include <QDialog>

// "About Linktally": the program's name, what it is for and its version.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    static QString version() { return QStringLiteral(LINKTALLY_VERSION); }
};
