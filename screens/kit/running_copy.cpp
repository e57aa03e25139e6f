// Finding the copy of the game that already runs for this user and bringing its window to the front.
#include "screens/kit/running_copy.h"

#include "core/globals.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

constexpr int ANSWER_WAIT_MS = 2000;
constexpr qint64 MAX_QUESTION_BYTES = 4096; // a caption and a state; anything longer is refused
constexpr int16_t FOUND = 0;
constexpr int16_t NOT_FOUND = -1;

QPointer<QLocalServer>& server() {
    static QPointer<QLocalServer> s;
    return s;
}

// The top-level window with that caption, hidden ones too, as the game's window search finds them.
QWidget* window_with_caption(const QString& caption) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->windowTitle().compare(caption, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QByteArray answer_question(const QByteArray& line) {
    const QString text = QString::fromUtf8(line);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return QByteArray::number(NOT_FOUND) + '\n';
    const int state = text.left(blank).toInt();
    QWidget* window = window_with_caption(text.mid(blank + 1));
    if (!window)
        return QByteArray::number(NOT_FOUND) + '\n';
    if (state == 2)
        window->showMaximized();
    else
        window->showNormal();
    window->raise();
    window->activateWindow();
    return QByteArray::number(FOUND) + '\n';
}

void serve(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        if (socket->bytesAvailable() > MAX_QUESTION_BYTES) {
            socket->abort();
            return;
        }
        if (!socket->canReadLine())
            return;
        QByteArray line = socket->readLine(MAX_QUESTION_BYTES);
        line.chop(1);
        socket->write(answer_question(line));
        socket->flush();
        socket->disconnectFromServer();
    });
}

// Sends one question and waits, letting events run, for the one-line answer; empty when none came.
QByteArray ask(const QString& server_name, const QByteArray& question) {
    QLocalSocket socket;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &socket, [&] { socket.write(question); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToServer(server_name);
    timeout.start(ANSWER_WAIT_MS);
    if (socket.state() != QLocalSocket::UnconnectedState)
        loop.exec();
    return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
}

} // namespace

QString running_copy_server_name() { return QStringLiteral("tidewick-qzt-") + QString::number(::getuid()); }

bool listen_for_other_copies(const QString& server_name) {
    if (server())
        return true;
    auto* s = new QLocalServer(QCoreApplication::instance());
    s->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = s->listen(server_name);
    // A socket left behind by a copy that ended without closing it answers nobody and may be taken over.
    if (!listening && s->serverError() == QAbstractSocket::AddressInUseError &&
        !previous_instance_running(server_name)) {
        QLocalServer::removeServer(server_name);
        listening = s->listen(server_name);
    }
    if (!listening) {
        delete s;
        return false;
    }
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket* socket = s->nextPendingConnection())
            serve(socket);
    });
    server() = s;
    return true;
}

void stop_listening_for_other_copies() { delete server().data(); }

bool previous_instance_running(const QString& server_name) {
    QLocalSocket socket;
    socket.connectToServer(server_name);
    const bool answered = socket.waitForConnected(ANSWER_WAIT_MS);
    socket.abort();
    return answered;
}

int16_t activate_prev_instance(const QString& caption, const QString& server_name) {
    const QByteArray question = QByteArray::number(g_window_state) + ' ' + caption.toUtf8() + '\n';
    return ask(server_name, question) == QByteArray::number(FOUND) ? FOUND : NOT_FOUND;
}
