/*
 * Carries the certificate form's logic on the context's FORMA3 buffer, without any widgets. The
 * constructor snapshots the buffer's image, position and revision so that abandon can put them
 * back, open relates LAST and FORMA3, and the destructor closes whatever open managed to relate. A
 * save goes through save; when the update reports an EditConflict, the kept conflict_ feeds
 * conflictQuestion and then the chosen answer: overwrite, saveAsNew or showTheirs. The caller
 * learns the outcome through finish, which sets the context's global response.
 */
#include "register/certificate_form.h"

#include "data/forma3.h"
#include "data/last.h"
#include "print/profile.h"
#include "register/certificate_clipboard.h"
#include "register/date_block.h"

// Members initialise in declaration order, so scope_ exists before request_ reads it, and handed_
// copies the image before any event can change the buffer.
CertificateForm::CertificateForm(WindowContext& context)
    : context_(context),
      scope_(context, kProcedure),
      certificate_(forma3().record()),
      request_(scope_.request()),
      handed_(certificate_.image()),
      handedPosition_(forma3().position()),
      handedRevision_(forma3().revision()) {}

CertificateForm::~CertificateForm() {
    // Closing runs in reverse opening order, so FORMA3 closes before LAST. Only tables that open
    // actually related are listed.
    for (auto label = opened_.crbegin(); label != opened_.crend(); ++label)
        context_.tables().relate(*label).close();
}

QString CertificateForm::actionMessage() const {
    return request_ == Request::Insert ? QStringLiteral("Добавить запись")
                                       : QStringLiteral("Изменить запись");
}

bool CertificateForm::open() {
    // A label is recorded only after its table opens. If FORMA3 fails, LAST stays listed and is
    // closed by the destructor.
    for (const QString& label : {QStringLiteral("LAST"), QStringLiteral("FORMA3")}) {
        if (!context_.tables().relate(label).open()) return false;
        opened_.append(label);
    }
    if (request_ == Request::Insert) forma3().prime();
    return true;
}

Response CertificateForm::deleteCertificate() {
    // finish runs on both outcomes, so the caller gets Completed or Cancelled either way.
    const Response response =
        context_.tables().relate(u"FORMA3").remove() ? Response::Completed : Response::Cancelled;
    finish(response);
    return response;
}

void CertificateForm::dateEvent() {
    DateBlock::derive(certificate_);
}

bool CertificateForm::recipientEvent() {
    // A description that already has text is never overwritten. In that case the method returns
    // false with no change.
    if (!certificate_.isBlank(FR3::OPIS)) return false;
    const QString recipient = certificate_.text(FR3::S2);
    qsizetype start = 0;
    // Leading spaces are skipped, so a recipient "   ABC" gives the description "ABC". A recipient
    // of only spaces leaves the description blank and the method returns false.
    while (start < recipient.size() && recipient.at(start) == u' ')
        ++start;
    certificate_.setText(FR3::OPIS, QStringView(recipient).mid(start));
    return !certificate_.isBlank(FR3::OPIS);
}

bool CertificateForm::showsAdditionalLines() const {
    // Only the value 1 shows the lines; 0 or any other number hides them.
    return certificate_.integer(FR3::CHEK) == 1;
}

void CertificateForm::copy(const RecordBuffer& shown) {
    certificateClipboard.set(CertificateClipboard::copyOf(shown));
}

void CertificateForm::paste() {
    // With the issue date at 0, missingRequired reports FR3::DATAV until the user enters a date
    // again.
    certificate_.setInteger(FR3::DATAV, 0);
    certificateClipboard.get().pasteInto(certificate_);
}

int CertificateForm::missingRequired() const {
    // Zero counts as empty. NFORM is checked first, so when both fields are zero it is the one
    // reported.
    if (certificate_.integer(FR3::NFORM) == 0) return FR3::NFORM;
    if (certificate_.integer(FR3::DATAV) == 0) return FR3::DATAV;
    return -1;
}

CertificateForm::SaveResult CertificateForm::save() {
    // The history gets the input before the write, so the input is kept even when the write fails
    // or conflicts.
    context_.history().remember(kProcedure, certificate_);
    TableRelation& table = context_.tables().relate(u"FORMA3");
    if (request_ == Request::Insert) return table.insert() ? SaveResult::Saved : SaveResult::Failed;
    if (table.update(&conflict_)) return SaveResult::Saved;
    return conflict_ ? SaveResult::Conflict : SaveResult::Failed;
}

ConflictQuestion CertificateForm::conflictQuestion() const {
    // With no conflict recorded, a default EditConflict stands in for it.
    return ConflictQuestion::about(conflict_.value_or(EditConflict{}),
                                   certificate_.integer(FR3::NFORM));
}

// At the revision the user was shown: a third station's change meanwhile is
// asked about again.
CertificateForm::SaveResult CertificateForm::overwrite() {
    // Only for a changed certificate, not a deleted one, the buffer's position stays but its
    // expected revision becomes the one the conflict reported. The following update is then
    // checked against that revision.
    if (conflict_ && !conflict_->deleted)
        forma3().setPosition(forma3().position(), conflict_->current.revision);
    return save();
}

CertificateForm::SaveResult CertificateForm::saveAsNew() {
    // The certificate is inserted whatever the form's request was; this is the answer when their
    // copy was deleted.
    context_.history().remember(kProcedure, certificate_);
    return context_.tables().relate(u"FORMA3").insert() ? SaveResult::Saved : SaveResult::Failed;
}

bool CertificateForm::showTheirs() {
    // There is nothing to show when no conflict is recorded or the certificate was deleted.
    if (!conflict_ || conflict_->deleted) return false;
    qint64 kept = 0;
    // If setAside fails, both the input and the conflict stay as they were. kept is not used after
    // the call.
    if (!forma3().setAside(kept)) return false;
    forma3().load(conflict_->current);
    // Once the conflict is cleared, a later save is a plain update of their version.
    conflict_.reset();
    return true;
}

void CertificateForm::abandon() {
    certificate_.setImage(handed_);
    // Restores the record position and revision captured by the constructor.
    forma3().setPosition(handedPosition_, handedRevision_);
}

void CertificateForm::finish(Response response) {
    context_.setGlobalResponse(response);
}

bool CertificateForm::readProfile() {
    return Profile::readActive(last());
}

QString CertificateForm::headingCaption() {
    const RecordBuffer& font = profile();
    // Both the typeface and the integer font size come from the LAST record.
    return QStringLiteral("[Цвет и шрифт печати формы] [%1 Размер: %2]")
        .arg(font.text(LAS::TYPEFACE), QString::number(font.integer(LAS::FONTSIZE)));
}
