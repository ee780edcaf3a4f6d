#include "ui/dialogs/JpegQualityDialog.h"

#include "ui/platform/Guard.h"
#include "ui/platform/ThumbLengthStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace pxw {

namespace {

constexpr int kThumbLength = 15;

constexpr int kMinQuality = 1;
constexpr int kMaxQuality = 100;
constexpr int kInitialQuality = 85;
constexpr int kQualityTicks = 10;

}  // namespace

JpegQualityDialog::JpegQualityDialog(QWidget* parent)
    : FixedDialog(QStringLiteral("JPEG Compression Quality"), 288, 78, parent)
{
    setObjectName(QStringLiteral("JpegQualityDialog"));

    qualitySlider = new QSlider(Qt::Horizontal, this);
    qualitySlider->setObjectName(QStringLiteral("qualitySlider"));
    qualitySlider->setGeometry(8, 8, 273, 33);
    qualitySlider->setRange(kMinQuality, kMaxQuality);
    qualitySlider->setValue(kInitialQuality);
    qualitySlider->setTickInterval(kQualityTicks);
    qualitySlider->setTickPosition(QSlider::TicksBelow);
    setThumbLength(qualitySlider, kThumbLength);

    qualityLabel = new QLabel(QStringLiteral("Quality: %1%").arg(kInitialQuality), this);
    qualityLabel->setObjectName(QStringLiteral("qualityLabel"));
    qualityLabel->move(16, 56);
    qualityLabel->adjustSize();

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(200, 48, 75, 25);
    okButton->setDefault(true);

    // Connected only after the initial position is set, so the creation text
    // (the only one with a percent sign) stays until the user moves the bar.
    connect(qualitySlider, &QSlider::valueChanged, this, [this] { guarded(this, [this] { showQuality(); }); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void JpegQualityDialog::showQuality()
{
    qualityLabel->setText(QStringLiteral("Quality: ") + QString::number(qualitySlider->value()));
    // The label sizes itself to its text, so a wider number is not clipped.
    qualityLabel->adjustSize();
}

}  // namespace pxw
