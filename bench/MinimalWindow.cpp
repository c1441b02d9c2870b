// The floor for start-up: a Qt Widgets program with one empty window and nothing else. The
// start-up script times it beside the program, so that the ratio says what the program adds.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(284, 420);
    window.show();
    return app.exec();
}
