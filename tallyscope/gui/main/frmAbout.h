#pragma once

#include <QDialog>

// "About Linktally log viewer": title, description and version.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};
