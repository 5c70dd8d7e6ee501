#include "accessories/TipDlg.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "accessories/TipTexts.h"
#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"
#include "qt/DialogFrame.h"
#include "qt/LocalText.h"
#include "qt/ProgramIcon.h"
#include "qt/ProgramResources.h"

namespace quillmere {
namespace {

namespace texts = tips::texts;

QString Latin(const char* text) { return QString::fromLatin1(text); }

// The header, the tip and the footer stand on the area's ground: the palette's text
// colours, so that a dark theme darkens the area as it does a text field (a light theme's
// is white).
void OnArea(QLabel* label) {
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    label->setAutoFillBackground(true);
}

// The bulb as drawn, on pure white.
const QImage& Bulb() {
    LoadProgramResources();
    static const QImage bulb = QImage(QStringLiteral(":/tips/bulb.png"), "PNG").convertToFormat(QImage::Format_RGB32);
    return bulb;
}

// Every pixel of pure white joined to the corner takes the colour.
void FloodFromCorner(QImage& image, QRgb colour) {
    const QRgb white = qRgb(255, 255, 255);
    if (image.isNull() || image.pixel(0, 0) != white || colour == white)
        return;
    std::vector<QPoint> todo{QPoint(0, 0)};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!image.rect().contains(p) || image.pixel(p) != white)
            continue;
        image.setPixel(p, colour);
        todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
}

void ReportTrouble(CTipOfTheDay& tips, CAppEngine& engine) {
    if (tips.TakeTrouble() == CTipOfTheDay::Trouble::ReadingFile)
        engine.ShowAppMessageBox(texts::kTroubleReading, mb::kOk | mb::kIconWarning);
}

}  // namespace

CTipDlg::CTipDlg(const Services& services, QWidget* parent)
    : QDialog(parent), tips_(services.settings, services.files, services.tipsPath) {
    UseDialogFrame(*this);
    setObjectName(QStringLiteral("TipDlg"));
    setWindowTitle(Latin(texts::kTitle));
    setWindowIcon(ProgramIcon());
    setModal(true);
    BuildControls();
    ShowTip();
    // Nothing further to show: the file is missing or holds no tip.
    next_->setEnabled(tips_.CanShowNext());
    ReportTrouble(tips_, services.engine);
}

void CTipDlg::ReadWithoutShowing(const Services& services) {
    CTipOfTheDay tips(services.settings, services.files, services.tipsPath);
    ReportTrouble(tips, services.engine);
}

CTipDlg::~CTipDlg() = default;

void CTipDlg::BuildControls() {
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("tipFrame"));
    frame_->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Only marks the bulb's place; the dialog paints the bulb there.
    bulbPlace_ = new QWidget(frame_);
    bulbPlace_->setObjectName(QStringLiteral("bulbPlace"));
    bulbPlace_->setFixedSize(Bulb().size());
    QSizePolicy keepPlace = bulbPlace_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    bulbPlace_->setSizePolicy(keepPlace);
    bulbPlace_->hide();

    header_ = new QLabel(frame_);
    header_->setObjectName(QStringLiteral("header"));
    QFont headerFont = font();
    headerFont.setFamily(QStringLiteral("Arial"));
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.25);
    header_->setFont(headerFont);

    text_ = new QLabel(frame_);
    text_->setObjectName(QStringLiteral("tipText"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setMinimumSize(300, 90);

    footer_ = new QLabel(frame_);
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {header_, text_, footer_}) {
        label->setTextFormat(Qt::PlainText);
        OnArea(label);
    }

    auto* inside = new QGridLayout(frame_);
    // The bulb stands clear of the area's edge, inside the strip.
    inside->setContentsMargins(2 * kAreaInset, 2 * kAreaInset, 2 * kAreaInset, 2 * kAreaInset);
    inside->setHorizontalSpacing(2 * kAreaInset);
    inside->addWidget(bulbPlace_, 0, 0, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    inside->addWidget(header_, 0, 1);
    inside->addWidget(text_, 1, 1);
    inside->addWidget(footer_, 2, 1);
    inside->setRowStretch(1, 1);
    inside->setColumnStretch(1, 1);

    startUp_ = new QCheckBox(Latin(texts::kStartUpBox), this);
    startUp_->setObjectName(QStringLiteral("startUp"));
    startUp_->setChecked(tips_.ShowAtStartUp());

    // Hidden: there is no help to open. It is enabled for a tip that names a help topic.
    more_ = new QPushButton(Latin(texts::kMoreButton), this);
    more_->setObjectName(QStringLiteral("tellMeMore"));
    more_->setAutoDefault(false);
    more_->hide();

    next_ = new QPushButton(Latin(texts::kNextButton), this);
    next_->setObjectName(QStringLiteral("next"));
    next_->setAutoDefault(false);
    connect(next_, &QPushButton::clicked, this, &CTipDlg::OnNext);

    close_ = new QPushButton(Latin(texts::kCloseButton), this);
    close_->setObjectName(QStringLiteral("close"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &CTipDlg::OnClose);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startUp_);
    buttons->addStretch(1);
    buttons->addWidget(more_);
    buttons->addWidget(next_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_, 1);
    layout->addLayout(buttons);
    close_->setFocus();
}

void CTipDlg::ShowTip() {
    const Tip& tip = tips_.Current();
    header_->setText(FromLocal(tip.header));
    text_->setText(FromLocal(tip.text));
    footer_->setText(FromLocal(tip.footer));
    more_->setEnabled(tip.helpTopic != 0);
}

void CTipDlg::OnNext() {
    tips_.Next();
    ShowTip();
}

void CTipDlg::OnClose() {
    const bool show = startUp_->isChecked();
    accept();
    // Only "Close" keeps the choice; Esc and the close box leave it as it was.
    tips_.SaveShowAtStartUp(show);
}

QImage CTipDlg::BulbOn(const QColor& strip) {
    QImage picture = Bulb();
    FloodFromCorner(picture, strip.rgb());
    return picture;
}

void CTipDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = frame_->geometry().adjusted(kAreaInset, kAreaInset, -kAreaInset, -kAreaInset);
    painter.fillRect(area, palette().color(QPalette::Base));
    const QColor strip = palette().color(QPalette::Dark);
    const QImage bulb = BulbOn(strip);
    const QPoint bulbAt = bulbPlace_->mapTo(this, QPoint(0, 0));
    painter.fillRect(QRect(area.topLeft(), QPoint(bulbAt.x() + bulb.width() - 1, area.bottom())), strip);
    painter.drawImage(bulbAt, bulb);
}

}  // namespace quillmere
