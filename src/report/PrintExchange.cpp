// Every request goes one way: written by the program in pieces, its whole
// answer read into memory and parsed there. libcups's own readers of IPP
// wait once per tick and take an answer that comes in pieces a little apart
// for none; here only silence (nothing moved either way for the silence
// limit) or a closed connection ends a wait.

#include "report/PrintExchange.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace report::detail {

namespace {

QString statusText(ipp_status_t status)
{
    return QStringLiteral("%1 (0x%2)")
        .arg(QString::fromUtf8(ippErrorString(status)))
        .arg(int(status), 4, 16, QLatin1Char('0'));
}

// Why nothing more came or went on the connection.
Broke brokeOn(Connection &connection)
{
    if (connection.watch().stopped())
        return Broke::Stopped;
    return connection.watch().silent() ? Broke::Silent : Broke::Closed;
}

// What became of a request's writing.
struct Sending {
    bool broke = false;                         // it could not go (what says why)
    http_status_t early = HTTP_STATUS_CONTINUE; // the server answered before its end
    QString what;
};

// Writes the request's head, its IPP message and its document in pieces;
// stops at an answer that comes before the end.
Sending send(Connection &connection, const char *resource, const QByteArray &message, const QByteArray &document,
             std::atomic<qint64> *sent, Answer &answer)
{
    Watch &watch = connection.watch();
    http_t *http = connection.http();
    httpClearFields(http);
    if (const char *who = httpGetAuthString(http))
        httpSetField(http, HTTP_FIELD_AUTHORIZATION, who); // what an earlier answer asked for
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, size_t(message.size() + document.size()));
    if (httpPost(http, resource) != 0)
        return {.broke = true, .what = QStringLiteral("the request could not be sent")};
    const Writing writing(watch);
    const qsizetype pieceLength = pieceSize(http);
    for (const QByteArray *part : {&message, &document}) {
        for (qsizetype at = 0; at < part->size(); at += pieceLength) {
            const qsizetype piece = std::min(pieceLength, part->size() - at);
            if (part == &document && watch.stopNow())
                return {.broke = true, .what = QStringLiteral("stopped before the request was whole")};
            if (httpWrite2(http, part->constData() + at, size_t(piece)) < 0 || httpFlushWrite(http) < 0) {
                // A server that answers and closes (a 401) fails the write: its answer is read all the same.
                if (!watch.takeEarlyAnswer() && trafficOf(http).unread == 0)
                    return {.broke = true, .what = QStringLiteral("the request could not be sent whole")};
                return {.early = httpUpdate(http), .what = {}};
            }
            watch.moved();
            if (part == &document && sent)
                *sent += piece;
            // The server answers before the end: a refusal (as libcups's
            // own writers see it); the rest is not sent.
            if (part == &document && at + piece < part->size() && httpWait(http, 0)) {
                watch.writing(false);
                const http_status_t status = httpUpdate(http);
                if (status != HTTP_STATUS_CONTINUE)
                    return {.early = status, .what = {}};
            }
        }
    }
    answer.whole = true;
    return {};
}

// Waits for the answer's status line and head, however long the server
// takes while anything moves.
http_status_t awaitStatus(http_t *http)
{
    http_status_t status;
    do {
        status = httpUpdate(http);
    } while (status == HTTP_STATUS_CONTINUE && httpGetState(http) == HTTP_STATE_POST_SEND);
    return status;
}

// The whole answer, however many pieces it comes in and however far
// apart; a read that gives nothing ends it (the end of the message,
// a closed connection, or the watch's silence or stop).
bool receive(Connection &connection, Answer &answer)
{
    QByteArray body;
    char buffer[16384];
    ssize_t got;
    while ((got = httpRead2(connection.http(), buffer, sizeof buffer)) > 0) {
        body.append(buffer, qsizetype(got));
        connection.watch().moved();
    }
    answer.response = ippMessageOf(body);
    if (!answer.response) {
        answer.text = QStringLiteral("the answer broke off after %1 bytes").arg(body.size());
        return false;
    }
    answer.status = ippGetStatusCode(answer.response.get());
    ipp_attribute_t *said = ippFindAttribute(answer.response.get(), "status-message", IPP_TAG_TEXT);
    answer.text = statusText(answer.status) + QStringLiteral(": ")
                  + QString::fromUtf8(said ? ippGetString(said, 0, nullptr) : "");
    return true;
}

} // namespace

Answer exchange(Connection &connection, ipp_t *request, const char *resource, const QByteArray &document,
                std::atomic<qint64> *sent)
{
    QByteArray message;
    {
        const Ipp owned(request);
        message = ippBytesOf(owned.get());
    }
    Answer answer;
    const auto broken = [&](const QString &what) {
        answer.broke = brokeOn(connection);
        answer.text = what;
        return std::move(answer);
    };
    // A request goes again after the server asked for encryption (426), once,
    // and after it asked who we are, once: every way through ends.
    bool askedWho = false;
    for (;;) {
        // A try again starts over: what went before it does not count.
        answer.whole = false;
        if (sent)
            *sent = 0;
        if (!connection.ready()) {
            if (connection.encryptionFailed()) {
                answer.text = QStringLiteral("the print server %1 asks for encryption, and no encrypted connection "
                                             "could be made: %2")
                                  .arg(printServerName(), connection.encryptionError());
                answer.broke = Broke::Encryption;
                return answer;
            }
            return broken(QStringLiteral("the print server cannot be reached again"));
        }
        http_status_t status = HTTP_STATUS_ERROR;
        {
            std::optional<Guard> guard;
            if (httpIsEncrypted(connection.http()))
                guard.emplace(connection.watch(), connection.http());
            const Sending sending = send(connection, resource, message, document, sent, answer);
            if (sending.broke)
                return broken(sending.what);
            status = answer.whole ? awaitStatus(connection.http()) : sending.early;
            if (status == HTTP_STATUS_ERROR)
                return broken(answer.whole ? QStringLiteral("no answer came")
                                           : QStringLiteral("the request broke off"));
            connection.watch().moved();
            if (status == HTTP_STATUS_OK) {
                if (!receive(connection, answer))
                    return broken(answer.text);
                return answer;
            }
        }
        connection.refused();
        if (status == HTTP_STATUS_UPGRADE_REQUIRED && !connection.encrypting()) {
            connection.requireEncryption();
            continue;
        }
        if (status == HTTP_STATUS_UNAUTHORIZED && !std::exchange(askedWho, true)
            && cupsDoAuthentication(connection.http(), "POST", resource) == 0)
            continue;
        answer.text = QStringLiteral("HTTP %1").arg(int(status));
        return answer;
    }
}

bool ok(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

QByteArray printerUri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    return uri;
}

QByteArray jobUri(int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    return uri;
}

ipp_t *newRequest(ipp_op_t operation, const char *target, const QByteArray &uri)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, target, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

void want(ipp_t *request, std::initializer_list<const char *> attributes)
{
    const std::vector<const char *> names(attributes);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
}

PrintSystemAnswer heard(const Answer &answer)
{
    switch (answer.broke) {
    case Broke::No:
        return PrintSystemAnswer::Answered;
    case Broke::Silent:
        return PrintSystemAnswer::Silent;
    case Broke::Closed:
    case Broke::Stopped:
    case Broke::Encryption:
        break;
    }
    return PrintSystemAnswer::Unreachable;
}

std::unique_ptr<Connection> questionTo(LifeSign &life)
{
    return Connection::open(printLimits().silence, life, [&life] { return life.stopAsked(); });
}

} // namespace report::detail
