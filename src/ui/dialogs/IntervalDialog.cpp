#include "ui/dialogs/IntervalDialog.h"

#include "ui/platform/Guard.h"
#include "ui/platform/ThumbLengthStyle.h"
#include "core/platform/IntegerText.h"
#include "ui/platform/Timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

namespace pxw {

namespace {

constexpr int kThumbLength = 15;

// One track bar step is this many milliseconds.
constexpr int kMsPerPosition = 100;
constexpr int kMinMs = 100;
constexpr int kMaxMs = 30000;

// Writing the text an edit already shows must not run its change handler
// again (nor move the caret), so only a real difference is written.
void setTextIfDifferent(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

int textToInt(const QLineEdit* edit)
{
    return strToInt(edit->text().toStdString());
}

}  // namespace

IntervalDialog::IntervalDialog(Timer* slideShowTimer, QWidget* parent)
    : FixedDialog(QStringLiteral("SlideShow Interval Setup"), 357, 91, parent), slideShowTimer_(slideShowTimer)
{
    setObjectName(QStringLiteral("IntervalDialog"));

    intervalSlider = new QSlider(Qt::Horizontal, this);
    intervalSlider->setObjectName(QStringLiteral("intervalSlider"));
    intervalSlider->setGeometry(6, 8, 346, 49);
    intervalSlider->setRange(1, kMaxMs / kMsPerPosition);
    intervalSlider->setValue(1);
    intervalSlider->setSingleStep(10);
    intervalSlider->setTickInterval(20);
    intervalSlider->setTickPosition(QSlider::TicksBothSides);
    setThumbLength(intervalSlider, kThumbLength);

    timeLabel = new QLabel(QStringLiteral("Time:"), this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->move(10, 70);
    timeLabel->adjustSize();

    intervalEdit = new QLineEdit(QStringLiteral("30000"), this);
    intervalEdit->setObjectName(QStringLiteral("intervalEdit"));
    intervalEdit->setGeometry(40, 66, 41, 21);

    msLabel = new QLabel(QStringLiteral("ms"), this);
    msLabel->setObjectName(QStringLiteral("msLabel"));
    msLabel->move(90, 70);
    msLabel->adjustSize();

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(280, 64, 75, 25);
    okButton->setDefault(true);

    // Connected only after the initial values are in place, so creating the
    // dialog leaves the timer alone.
    connect(intervalSlider, &QSlider::valueChanged, this, [this] { guarded(this, [this] { applySliderInterval(); }); });
    connect(intervalEdit, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { applyTypedInterval(); }); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void IntervalDialog::applySliderInterval()
{
    slideShowTimer_->setInterval(intervalSlider->value() * kMsPerPosition);
    setTextIfDifferent(intervalEdit, QString::number(slideShowTimer_->interval()));
    slideShowTimer_->setEnabled(false);
    slideShowTimer_->setEnabled(true);
}

void IntervalDialog::showTimerInterval()
{
    intervalSlider->setValue(slideShowTimer_->interval() / kMsPerPosition);
    setTextIfDifferent(intervalEdit, QString::number(intervalSlider->value() * kMsPerPosition));
}

void IntervalDialog::applyTypedInterval()
{
    // Each step reads the text afresh: a write above may have run this
    // handler again and changed it.
    if (intervalEdit->text().isEmpty() || textToInt(intervalEdit) < kMinMs)
        setTextIfDifferent(intervalEdit, QString::number(kMinMs));
    if (textToInt(intervalEdit) > kMaxMs)
        setTextIfDifferent(intervalEdit, QString::number(kMaxMs));
    intervalSlider->setValue(textToInt(intervalEdit) / kMsPerPosition);
}

void IntervalDialog::showEvent(QShowEvent* event)
{
    FixedDialog::showEvent(event);
    guarded(this, [this] { showTimerInterval(); });
}

}  // namespace pxw
