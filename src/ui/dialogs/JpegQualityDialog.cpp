#include "ui/dialogs/JpegQualityDialog.h"

#include "ui/platform/Guard.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace pxw {

namespace {

constexpr int kMinQuality = 1;
constexpr int kMaxQuality = 100;
constexpr int kInitialQuality = 85;
constexpr int kQualityTicks = 10;

}  // namespace

TForm6::TForm6(QWidget* parent) : FixedDialog(QStringLiteral("JPEG Compression Quality"), 288, 78, parent)
{
    setObjectName(QStringLiteral("Form6"));

    CompQual = new QSlider(Qt::Horizontal, this);
    CompQual->setObjectName(QStringLiteral("CompQual"));
    CompQual->setGeometry(8, 8, 273, 33);
    CompQual->setRange(kMinQuality, kMaxQuality);
    CompQual->setValue(kInitialQuality);
    CompQual->setTickInterval(kQualityTicks);
    CompQual->setTickPosition(QSlider::TicksBelow);

    Label1 = new QLabel(QStringLiteral("Quality: %1%").arg(kInitialQuality), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 56);
    Label1->adjustSize();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(200, 48, 75, 25);
    BitBtn1->setDefault(true);

    // Connected only after the initial position is set, so the creation text
    // (the only one with a percent sign) stays until the user moves the bar.
    connect(CompQual, &QSlider::valueChanged, this, [this] { guarded(this, [this] { CompQualChange(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm6::CompQualChange()
{
    Label1->setText(QStringLiteral("Quality: ") + QString::number(CompQual->value()));
    // The label sizes itself to its text, so a wider number is not clipped.
    Label1->adjustSize();
}

}  // namespace pxw
