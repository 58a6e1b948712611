#pragma once
// The one request path of the print system: every question and every job
// is one request written by the program, then its whole answer read into
// memory and parsed there. Internal to the print system; used on workers only.

#include "report/IppMessage.h"
#include "report/PrintConnection.h"

#include <QString>

#include <atomic>
#include <initializer_list>

namespace report::detail {

// How an exchange ended when no whole answer came.
enum class Broke {
    No,      // a whole answer came (HTTP 200 with an IPP message, or an HTTP refusal)
    Silent,  // nothing moved either way for the silence limit
    Closed,  // the connection broke, or the answer broke off
    Stopped, // the one who asked stopped it
    // The print server asks for encryption (426, or the settings do), and
    // the encrypted connection could not be made: the peer does not do TLS,
    // broke the handshake, or its certificate was refused. Nothing of the
    // request reached it.
    Encryption,
};

struct Answer {
    Ipp response; // the whole IPP answer, or nothing: a refusal at the HTTP level
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    Broke broke = Broke::No;
    bool whole = false; // the whole request, its document included, was handed over
    QString text;
};

// Sends `request` (which it frees), then `document` if any, in pieces, as one
// HTTP request over `connection`, and reads the whole answer into memory. An
// answer of the server before the end of the document is a refusal at the
// HTTP level, heard at once. `sent`, when given, counts the bytes of the
// document handed over.
Answer exchange(Connection &connection, ipp_t *request, const char *resource, const QByteArray &document = {},
                std::atomic<qint64> *sent = nullptr);

bool ok(ipp_status_t status);
QByteArray printerUri(const QByteArray &queue);
QByteArray jobUri(int job);
// A request of `operation` on `uri` ("printer-uri" or "job-uri"), as the user of the program.
ipp_t *newRequest(ipp_op_t operation, const char *target, const QByteArray &uri);
void want(ipp_t *request, std::initializer_list<const char *> attributes);
// What a question's answer says of the print server: a whole answer, of any
// status, is an answer.
PrintSystemAnswer heard(const Answer &answer);
// A question's connection: it ends at the next tick once its asker stops.
std::unique_ptr<Connection> questionTo(LifeSign &life);

// Options as libcups parses and encodes them, freed with their list.
struct CupsOptions {
    int count = 0;
    cups_option_t *list = nullptr;
    CupsOptions() = default;
    CupsOptions(const CupsOptions &) = delete;
    CupsOptions &operator=(const CupsOptions &) = delete;
    ~CupsOptions() { cupsFreeOptions(count, list); }
};

} // namespace report::detail
