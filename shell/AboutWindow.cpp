#include "AboutWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "Fonts.h"
#include "IndexedLabel.h"
#include "Placement.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

const QColor kLinkColour(51, 153, 255);
const QColor kSilver(192, 192, 192);
const QColor kPaleYellow(255, 255, 192);

// An address must be readable whole, and a link is only as wide as its text, so that the hand
// cursor and the underline follow the words.
void FitWidthToText(QLabel& label) {
    QFont underlined = label.font();
    underlined.setUnderline(true);
    label.resize(QFontMetrics(underlined).horizontalAdvance(label.text()) + 1, label.height());
}

}  // namespace

FormBrontel::FormBrontel(Services& services, QWidget& launcher)
    // As the start-up splash, before the launcher is on screen, it is a window of its own: being
    // the launcher's dialog would make the launcher's native window too, while the player waits.
    : QDialog(launcher.isVisible() ? &launcher : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      services_(services),
      launcher_(launcher) {
    setModal(true);
    setAccessibleName(QStringLiteral("Acerca de Tesmira"));
    setFixedSize(TwipsSize(4260, 6300));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    setMouseTracking(true);

    shpMarco_ = new Shape(this, Shape::Kind::Rectangle);
    PlaceInTwips(*shpMarco_, 0, 0, 4260, 6300);
    shpMarco_->SetBorderColor(Qt::white);

    imgIcono_ = AddLabel(349, 180, 480, 480, {}, Qt::white);
    lblTitulo_ = AddLabel(956, 180, 2955, 375, {}, Qt::white);
    lblTitulo_->setFont(LayoutFont("Arial Black", 12, QFont::Black));
    lblCreadoPor_ =
        AddLabel(956, 480, 2295, 255, QStringLiteral("Hecho por el equipo Tesmira"), Qt::white);
    imgLogo_ = AddLabel(405, 810, 3450, 3435, {}, Qt::white);
    imgLogo_->SetPicture(services.pictures.AboutLogo());
    imgIcono_->setAccessibleName(QStringLiteral("Icono de Tesmira"));
    imgLogo_->setAccessibleName(QStringLiteral("Logotipo de Tesmira"));
    lblMail_ = AddLabel(1605, 4350, 1575, 240, QStringLiteral("info@example.org"), kLinkColour);
    lblMail_->setFont(LayoutFont("Arial", 9.75));
    lblMail_->setCursor(services.pictures.HandCursor());
    FitWidthToText(*lblMail_);
    lblTexEmail_ = AddLabel(1080, 4365, 735, 255, QStringLiteral("Email: "), kSilver);
    lblURL_ = AddLabel(1635, 4605, 1485, 240, QStringLiteral("www.example.org"), kLinkColour);
    lblURL_->setFont(LayoutFont("Arial", 9.75));
    lblURL_->setCursor(services.pictures.HandCursor());
    FitWidthToText(*lblURL_);
    lblTexWeb_ = AddLabel(1095, 4635, 615, 255, QStringLiteral("Web:"), kSilver);
    // The notice wraps inside the window, with the same margin on both sides.
    lblTexto_ = AddLabel(240, 4980, 4260 - 2 * 240, 1005,
                         QStringLiteral("Ocho juegos de lógica para pensar con calma. Cada "
                                        "partida es un reto nuevo: observa, deduce y disfruta."),
                         kSilver);
    lblTexto_->setFont(LayoutFont("Arial", 9));
    lblTexto_->setWordWrap(true);
    lblTexto_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblClick_ = AddLabel(2805, 5955, 1320, 210, QStringLiteral("[click para cerrar]"), kPaleYellow);
    lblClick_->setAlignment(Qt::AlignCenter);
    // The captions' boxes reach over the left ends of the addresses; the addresses lie on top, so
    // that they take the pointer over their whole text.
    lblMail_->raise();
    lblURL_->raise();

    for (IndexedLabel* closer : {imgIcono_, lblTitulo_, lblCreadoPor_, imgLogo_, lblTexEmail_,
                                 lblTexWeb_, lblTexto_, lblClick_})
        connect(closer, &IndexedLabel::Click, this, &QDialog::accept);
    connect(lblURL_, &IndexedLabel::Click, this, &FormBrontel::lblURL_Click);
    connect(lblMail_, &IndexedLabel::Click, this, &FormBrontel::lblMail_Click);
    connect(lblURL_, &IndexedLabel::MouseMove, this, [this] { SetUnderlines(true, false); });
    connect(lblMail_, &IndexedLabel::MouseMove, this, [this] { SetUnderlines(false, true); });
}

IndexedLabel* FormBrontel::AddLabel(int left, int top, int width, int height, const QString& text,
                                    const QColor& colour) {
    auto* label = new IndexedLabel(this);
    PlaceInTwips(*label, left, top, width, height);
    label->SetTransparent(colour);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void FormBrontel::showEvent(QShowEvent* event) {
    const QRect area =
        launcher_.isVisible() ? launcher_.frameGeometry() : screen()->availableGeometry();
    CentreOn(*this, area);
    QDialog::showEvent(event);
    Form_Activate();
}

void FormBrontel::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (drawn_) return;
    drawn_ = true;
    // Once this window is on screen, while the player reads it, draw what the launcher shows
    // next; at start-up that is the largest part of the drawing.
    QTimer::singleShot(0, this, [this] { services_.pictures.DrawLauncherPictures(); });
}

bool FormBrontel::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(event);
}

void FormBrontel::Form_Activate() {
    lblTitulo_->setText(launcher_.windowTitle());
    imgIcono_->SetPicture(services_.pictures.LauncherIconPicture());
    setWindowIcon(launcher_.windowIcon());
}

void FormBrontel::mouseReleaseEvent(QMouseEvent* event) {
    // Form_Click: the background and the frame, which lets the mouse through to it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) accept();
}

void FormBrontel::mouseMoveEvent(QMouseEvent*) { SetUnderlines(false, false); }

void FormBrontel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return;  // a modifier alone is not a key press yet
        default:
            accept();
    }
}

void FormBrontel::lblURL_Click() {
    services_.shell.Open(QUrl(QStringLiteral("http://") + lblURL_->text()));
}

void FormBrontel::lblMail_Click() {
    services_.shell.Open(QUrl(QStringLiteral("mailto:") + lblMail_->text()));
}

void FormBrontel::SetUnderlines(bool url, bool mail) {
    for (auto [label, underline] : {std::pair{lblURL_, url}, std::pair{lblMail_, mail}}) {
        if (label->font().underline() == underline) continue;
        QFont font = label->font();
        font.setUnderline(underline);
        label->setFont(font);
    }
}

}  // namespace tesmira
