// The floor for start-up: a Qt Widgets program with one empty window and nothing else, the size
// of the About window. The start-up script times it beside the program, so that the ratio says
// what the program adds. With the argument "text" the window shows one line of text instead,
// which adds what any program that writes something pays once: loading the fonts.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    std::unique_ptr<QWidget> window =
        text ? std::make_unique<QLabel>("Tesmira Halvon 1.0") : std::make_unique<QWidget>();
    window->resize(284, 420);
    window->show();
    return app.exec();
}
