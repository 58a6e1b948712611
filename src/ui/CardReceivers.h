#pragma once
// What a card workspace takes from the dialogs it opens: its three
// attachments, or a record of its archive to show. A dialog is handed the
// window it writes to when it is made, and writes to that window only.

#include <QString>
#include <array>

namespace ui {

// One attached file of a card: its path and its description.
struct Attachment {
    QString file;
    QString description;
};
using Attachments = std::array<Attachment, 3>;

// A card whose record holds three attachments.
class AttachmentReceiver {
public:
    virtual ~AttachmentReceiver() = default;
    virtual Attachments attachments() const = 0;
    virtual void receiveAttachments(const Attachments &attachments) = 0;
};

// A workspace that shows the card stored as record `number` (1-based) of its
// archive; a file failure throws records::FileError.
class CardReceiver {
public:
    virtual ~CardReceiver() = default;
    virtual void loadCard(qint64 number) = 0;
};

} // namespace ui
