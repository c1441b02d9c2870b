#include "Dialogs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace tesmira {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A message box sizes itself to its text and leaves the title only a little room, so a short
// message under a title such as "Dominó" had its title cut down to "D…" by the frame's own icon
// and buttons. A row of that width under the box's contents keeps it at least TitleRoom wide: the
// box works its size out again from its contents whenever its layout changes.
void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int room = TitleRoom(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int TitleRoom(const QString& title) {
    // The title is written in the desktop's title font, often bold; beside it the frame puts
    // the window's icon and up to three buttons, each about as wide as the title bar is high,
    // and some desktops centre the title, so the room is kept on both sides.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int control = 2 * metrics.height();
    return metrics.horizontalAdvance(title) + 2 * (2 * control + metrics.averageCharWidth());
}

void MessageBoxDialogs::Tell(QWidget* parent, const QString& text, MessageIcon icon,
                             const QString& title) {
    QMessageBox box(ToQt(icon), title, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    MakeRoomForTitle(box);
    box.exec();
}

bool MessageBoxDialogs::Ask(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    MakeRoomForTitle(box);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace tesmira
