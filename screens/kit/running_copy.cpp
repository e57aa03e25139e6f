// Finding the copy of the game that already runs for this user and bringing its window to the front.
#include "screens/kit/running_copy.h"

#include "core/globals.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int ANSWER_WAIT_MS = 2000;
constexpr qint64 MAX_QUESTION_BYTES = 4096; // a caption and a state; anything longer is refused
// A copy asks at once; a connection still silent after this is closed, and no more than this many are kept.
constexpr int IDLE_CLOSE_MS = 2000;
constexpr int MAX_OPEN_QUESTIONS = 8;
constexpr int16_t FOUND = 0;
constexpr int16_t NOT_FOUND = -1;

// The user at the other end of a connected local socket, as the kernel reports it; false when unknown.
bool peer_user(const QLocalSocket& socket, uid_t& user) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    user = credentials.uid;
    return true;
}

bool peer_is(const QLocalSocket& socket, uid_t owner) {
    uid_t user = 0;
    return peer_user(socket, user) && user == owner;
}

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

// The game's window the player sees now: the active one, else the first shown top-level game window (the
// films' and other tool windows do not count).
QWidget* shown_game_window() {
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return w;
    }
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
    // The start-up window is hidden once the game has gone on to its next screen: that screen comes to the
    // front instead, and the start-up window stays hidden (shown again it would lie over or under the game).
    if (!window->isVisible()) {
        if (QWidget* shown = shown_game_window()) {
            shown->raise();
            shown->activateWindow();
            return QByteArray::number(FOUND) + '\n';
        }
    }
    if (state == 2)
        window->showMaximized();
    else
        window->showNormal();
    window->raise();
    window->activateWindow();
    return QByteArray::number(FOUND) + '\n';
}

// Connections being served; beyond MAX_OPEN_QUESTIONS a new one is closed at once.
int& open_questions() {
    static int count = 0;
    return count;
}

void serve(QLocalSocket* socket) {
    if (open_questions() >= MAX_OPEN_QUESTIONS || !peer_is(*socket, ::getuid())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++open_questions();
    QObject::connect(socket, &QObject::destroyed, [] { --open_questions(); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that asks nothing would hold its descriptor for as long as the game runs.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    idle->start(IDLE_CLOSE_MS);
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

// Sends one question and waits, letting events run, for the one-line answer; empty when none came or the
// socket's peer is not `owner`.
QByteArray ask(const QString& server_name, const QByteArray& question, uid_t owner) {
    QLocalSocket socket;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &socket, [&] {
        if (peer_is(socket, owner))
            socket.write(question);
        else
            socket.abort();
    });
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

QString running_copy_server_name() {
    // The runtime folder is the user's alone (the system makes it, and Qt checks its owner and rights). Where
    // the system keeps none, the shared temporary folder serves, and only the peer check protects.
    static const QString name = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QDir().mkpath(runtime))
            return runtime + QStringLiteral("/tidewick-qzt");
        return QStringLiteral("tidewick-qzt-") + QString::number(::getuid());
    }();
    return name;
}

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

// A copy that is ending (or hung) may still hold the socket, and the system accepts connections on it for a
// while: only an answer proves that a copy runs. The question names no window, so it shows none.
bool previous_instance_running(const QString& server_name, uid_t owner) {
    return !ask(server_name, QByteArray("?\n"), owner).isEmpty();
}

int16_t activate_prev_instance(const QString& caption, const QString& server_name, uid_t owner) {
    const QByteArray question = QByteArray::number(g_window_state) + ' ' + caption.toUtf8() + '\n';
    return ask(server_name, question, owner) == QByteArray::number(FOUND) ? FOUND : NOT_FOUND;
}
