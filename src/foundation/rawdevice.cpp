#include "foundation/rawdevice.h"

#include <QFile>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace RawDevice {

bool write(const QString &path, const QByteArray &bytes, int timeoutMs, QString *error) {
    // The blocking open and write run on a thread of their own; it owns what it uses,
    // so it may outlive this call when the device never answers.
    auto result = std::make_shared<std::promise<QString>>();
    std::future<QString> done = result->get_future();
    std::thread([path, bytes, result] {
        QFile port(path);
        if (!port.open(QIODevice::WriteOnly) || port.write(bytes) != bytes.size() ||
            !port.flush()) {
            result->set_value(port.errorString().isEmpty() ? QStringLiteral("erro de escrita")
                                                           : port.errorString());
            return;
        }
        port.close();
        result->set_value(QString());
    }).detach();
    if (done.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) {
        if (error)
            *error = QStringLiteral("A impressora em %1 não respondeu em %2 segundos; verifique "
                                    "se está ligada e conectada.")
                         .arg(path)
                         .arg(timeoutMs / 1000.0, 0, 'f', timeoutMs % 1000 ? 1 : 0);
        return false;
    }
    const QString message = done.get();
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return false;
    }
    return true;
}

} // namespace RawDevice
