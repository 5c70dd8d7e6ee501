#pragma once

#include <QDialog>

namespace quillmere {

// "About Quillmere": the icon, the version line and an OK button.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace quillmere
