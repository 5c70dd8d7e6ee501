#pragma once

#include <QDialog>
#include <QImage>
#include <string>

#include "accessories/TipOfTheDay.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quillmere {

class CAppEngine;
class CAppSettings;
class IFileSystem;

// The tip of the day: one tip at a time in a framed area beside a light bulb, in the
// palette's colours of a text field (white in a light theme), "Next Tip", and whether it
// appears at start-up. What it shows and what it keeps come from CTipOfTheDay. Run
// modally, the main window's dialog.
class CTipDlg : public QDialog {
    Q_OBJECT
public:
    // Everything outlives the dialog; the engine shows the application's message box.
    struct Services {
        CAppSettings& settings;
        const IFileSystem& files;
        std::string tipsPath;
        CAppEngine& engine;
    };

    // The shadow strip's distance from the frame, on every side of the tip area.
    static constexpr int kAreaInset = 6;

    // Opens the tips file and loads the next tip; says once when the stored position could
    // not be reached. The parent is the main window once there is one.
    explicit CTipDlg(const Services& services, QWidget* parent = nullptr);
    ~CTipDlg() override;

    // Start-up shows the dialog only when this is set.
    bool ShowAtStartUp() const { return tips_.ShowAtStartUp(); }
    // What making the dialog does besides its window, for a start-up that does not show
    // it: the next tip is read, and its place kept, all the same.
    static void ReadWithoutShowing(const Services& services);

    // The bulb with the white around it (what touches its corner) in the strip's colour.
    static QImage BulbOn(const QColor& strip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void ShowTip();
    void OnNext();
    void OnClose();

    CTipOfTheDay tips_;
    QFrame* frame_ = nullptr;
    QWidget* bulbPlace_ = nullptr;
    QLabel* header_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* footer_ = nullptr;
    QCheckBox* startUp_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quillmere
