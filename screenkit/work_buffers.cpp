// The start-up screen's hidden picture buffers, made on first use.
#include "screenkit/work_buffers.h"

#include "platform/picbuf.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Hands out three shared picture buffers, each made on first request and parented to the
// application object; the guarded pointer turns null if Qt deletes one, so the next request makes
// a new buffer.
picbuf& held_buffer(QPointer<picbuf>& held, const char* name) {
    if (!held) {
        held = new picbuf(QCoreApplication::instance());
        held->setObjectName(QLatin1String(name));
    }
    return *held;
}

} // namespace

picbuf& Picbuf_texture() {
    static QPointer<picbuf> held;
    return held_buffer(held, "Picbuf_texture");
}

picbuf& Picbuf_temp() {
    static QPointer<picbuf> held;
    return held_buffer(held, "Picbuf_temp");
}

picbuf& Picbuf_3derdetemp() {
    static QPointer<picbuf> held;
    return held_buffer(held, "Picbuf_3derdetemp");
}
