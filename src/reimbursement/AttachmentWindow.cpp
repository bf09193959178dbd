/*
 * Runs the modal dialog that shows, edits, adds and deletes the attachment records of one
 * reimbursement line and their files. Showing the window loads the records into browsing_, whose
 * position decides what the editors and the thumbnail strip show and whether a save inserts or
 * updates. The texts last loaded or saved are kept as originals, and stepping to another record
 * compares the editors with them to offer a save. Files chosen for a record that is not stored yet
 * wait in pending_ and are written with it; for a stored record they are written at once.
 */
#include "AttachmentWindow.h"

#include "AppInfo.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "EnterAsTab.h"
#include "NumberBoxKeys.h"
#include "Prompt.h"
#include "Session.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QStringList AttachmentTypes = {QStringLiteral("发票"), QStringLiteral("收据"), QStringLiteral("合同"),
                                     QStringLiteral("其他")};
const QSize ThumbnailSize(75, 56);
constexpr int FileIdRole = Qt::UserRole;
// Pending files (not stored yet) carry their place in the pending list instead of an ID.
constexpr int PendingRole = Qt::UserRole + 1;

// A file-dialog filter of the suffixes as written and in lower and upper case: the
// dialogs of some desktops match suffixes case-sensitively.
QString fileFilter(const QString &name, const QStringList &suffixes)
{
    // "Jpg" gives "*.Jpg *.jpg *.JPG"; "jpg" gives just two patterns, because a spelling already
    // listed is skipped.
    QStringList patterns;
    for (const QString &suffix : suffixes)
        for (const QString &spelling : {suffix, suffix.toLower(), suffix.toUpper()})
            if (!patterns.contains(QStringLiteral("*.") + spelling))
                patterns << QStringLiteral("*.") + spelling;
    return name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// A flat button drawn like a hyperlink, which keeps the clicked signal, keyboard focus and
// disabled state of a real button.
QPushButton *link(QWidget *parent, int index, const QString &caption)
{
    auto *button = named<QPushButton>(parent, QStringLiteral("Label1(%1)").arg(index), caption);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; text-decoration: underline; border: none; }"
                                         "QPushButton:disabled { color: gray; }"));
    return button;
}

} // namespace

// The controls must exist before the later calls, which use their pointers. No records are read
// here; that waits for showEvent.
AttachmentWindow::AttachmentWindow(Session &session, qint64 lineId, Mode mode, QWidget *parent)
    : QDialog(parent), session_(session), lineId_(lineId), mode_(mode), records_(session.db(), session.context()),
      files_(session.db()), opener_(session.shell())
{
    setObjectName(QStringLiteral("frm报销单附件"));
    setWindowTitle(QStringLiteral("附件信息"));
    setModal(true);
    buildControls();
    connectSignals();
    applyMode();
    updateControls();
}

AttachmentWindow::~AttachmentWindow()
{
    // Hidden while the members still live: hiding moves the focus out of the amount
    // box, whose leaving rewrites it through them.
    hide();
}

void AttachmentWindow::buildControls()
{
    counter_ = named<QLabel>(this, QStringLiteral("labCount"));
    type_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    // An editable box can show a stored type that is not among the presets; a fixed one would
    // ignore setCurrentText for an unknown text.
    type_->setEditable(true);
    type_->addItems(AttachmentTypes);
    type_->setCurrentText(AttachmentTypes.first());
    // The editors are appended in index order, so editors_[Amount] and the others find the right
    // box. Remark is the one multi-line box, which is why code that walks over the editors tests
    // the widget type before using it.
    for (int i = 0; i < EditorCount; ++i) {
        const QString name = QStringLiteral("Text1(%1)").arg(i);
        if (i == Remark) {
            auto *remark = named<QPlainTextEdit>(this, name);
            remark->setTabChangesFocus(true);
            remark->setFixedHeight(60);
            editors_ << remark;
        } else {
            editors_ << named<QLineEdit>(this, name);
        }
    }
    browseContract_ = named<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("浏览合同信息"));
    purchasePanel_ = named<QWidget>(this, QStringLiteral("Picture1"));
    viewPurchase_ = named<QPushButton>(purchasePanel_, QStringLiteral("Command8"), QStringLiteral("查看"));
    // Moving the box into the panel lets updateControls hide the caption, box and button together
    // by hiding the panel.
    editors_[PurchaseOrder]->setParent(purchasePanel_);
    auto *panel = new QHBoxLayout(purchasePanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel(QStringLiteral("采购单编号"), purchasePanel_));
    panel->addWidget(editors_[PurchaseOrder], 1);
    panel->addWidget(viewPurchase_);

    auto *form = new QGridLayout;
    const auto row = [form, this](int r, const QString &caption, QWidget *editor, QWidget *beside = nullptr) {
        form->addWidget(new QLabel(caption, this), r, 0);
        form->addWidget(editor, r, 1);
        if (beside)
            form->addWidget(beside, r, 2);
    };
    row(0, QStringLiteral("附件类型"), type_);
    row(1, QStringLiteral("金    额"), editors_[Amount]);
    row(2, QStringLiteral("票据数量"), editors_[Sheets]);
    row(3, QStringLiteral("票据编号"), editors_[BillNumber]);
    row(4, QStringLiteral("文 件 号"), editors_[FileNumber]);
    row(5, QStringLiteral("合同编号"), editors_[ContractNumber], browseContract_);
    row(6, QStringLiteral("备    注"), editors_[Remark]);
    form->addWidget(purchasePanel_, 7, 0, 1, 3);

    addPicture_ = link(this, 1, QStringLiteral("添加图片"));
    addDocument_ = link(this, 6, QStringLiteral("添加文件"));
    deleteFile_ = link(this, 2, QStringLiteral("删除附件"));
    strip_ = named<QListWidget>(this, QStringLiteral("MSFlexGrid3"));
    strip_->setViewMode(QListView::IconMode);
    strip_->setFlow(QListView::LeftToRight);
    strip_->setWrapping(false);
    strip_->setMovement(QListView::Static);
    strip_->setIconSize(ThumbnailSize);
    strip_->setGridSize(ThumbnailSize + QSize(12, 12));
    strip_->setFixedHeight(ThumbnailSize.height() + 36);

    previous_ = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("上一份"));
    next_ = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("下一份"));
    save_ = named<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("保存"));
    delete_ = named<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("删除"));
    exit_ = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("退出"));
    // Push buttons in a QDialog are auto-default, so without this Enter in an editor could click
    // one of them.
    for (QPushButton *b : {previous_, next_, save_, delete_, exit_})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("附件份数："), this));
    top->addWidget(counter_, 1);
    auto *links = new QHBoxLayout;
    links->addWidget(named<QLabel>(this, QStringLiteral("Label1(5)"), QStringLiteral("票据附件")));
    links->addStretch();
    links->addWidget(addPicture_);
    links->addWidget(addDocument_);
    links->addWidget(deleteFile_);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {previous_, next_, save_, delete_, exit_})
        buttons->addWidget(b);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(form);
    main->addLayout(links);
    main->addWidget(strip_);
    main->addWidget(named<QLabel>(this, QStringLiteral("Label1(4)"), QStringLiteral("双击浏览图片")));
    main->addLayout(buttons);

    // The focus order: the editors as the eye reads them, the buttons, then the rest.
    QWidget *order[] = {type_,     editors_[Amount], editors_[FileNumber], editors_[Sheets],
                        editors_[BillNumber], editors_[Remark], save_, next_, previous_, exit_, delete_,
                        editors_[ContractNumber], browseContract_, editors_[PurchaseOrder], viewPurchase_};
    // Each call places one widget directly after the one before it, so the pairs have to run from
    // front to back.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(520, 520);
    CenterInMDIOnFirstShow(this);
}

void AttachmentWindow::connectSignals()
{
    // The casts hold because Remark alone is not a QLineEdit.
    new NumberBoxKeys(static_cast<QLineEdit *>(editors_[Amount]));
    new NumberBoxKeys(static_cast<QLineEdit *>(editors_[Sheets]));
    auto *enterAsTab = new EnterAsTab(this);
    // The range rests on the order of the editor indexes: BillNumber and what follows it are
    // watched, so a new index placed before BillNumber would be left out.
    for (int i = BillNumber; i < EditorCount; ++i)
        enterAsTab->watch(editors_[i]);
    // On leaving the box "12.5" becomes "12.50", the form in which showRecord fills it, so passing
    // through an untouched amount does not count as a change. A text that is no number stays as
    // typed, for checkSave to refuse.
    connect(static_cast<QLineEdit *>(editors_[Amount]), &QLineEdit::editingFinished, this, [this] {
        if (const auto amount = Money::parse(editorText(Amount)))
            setEditorText(Amount, amount->toString(2));
    });
    connect(previous_, &QPushButton::clicked, this, &AttachmentWindow::onPrevious);
    connect(next_, &QPushButton::clicked, this, &AttachmentWindow::onNext);
    connect(save_, &QPushButton::clicked, this, &AttachmentWindow::save);
    connect(delete_, &QPushButton::clicked, this, &AttachmentWindow::onDelete);
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);
    connect(addPicture_, &QPushButton::clicked, this, [this] {
        addFile(QStringLiteral("添加图片"), fileFilter(QStringLiteral("图片文件"), StoredFilePreparation::pictureTypes()),
                &StoredFilePreparation::picture);
    });
    connect(addDocument_, &QPushButton::clicked, this, [this] {
        addFile(QStringLiteral("添加文件"),
                fileFilter(QStringLiteral("文档文件"), StoredFilePreparation::documentTypes()),
                &StoredFilePreparation::document);
    });
    connect(deleteFile_, &QPushButton::clicked, this, &AttachmentWindow::onDeleteFile);
    connect(strip_, &QListWidget::itemClicked, this, [this] {
        // Deleting a file is switched on here alone: a thumbnail that addThumbnail has made
        // current is not enough until the user clicks in the strip.
        deleteFileOn_ = strip_->count() > 0;
        updateControls();
    });
    connect(strip_, &QListWidget::itemDoubleClicked, this, &AttachmentWindow::onOpenFile);
}

// Review mode makes the boxes read-only rather than disabled, so their text can still be selected
// and copied. The type box has no part in this loop; updateControls disables it.
void AttachmentWindow::applyMode()
{
    const bool edit = mode_ == Mode::Edit;
    for (QWidget *editor : editors_) {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setReadOnly(!edit);
        else
            static_cast<QPlainTextEdit *>(editor)->setReadOnly(!edit);
    }
}

// Turns the mode and the state flags into what is visible and enabled. Changing a flag has no
// effect on screen until this runs, so the methods set their flags first and call it afterwards.
void AttachmentWindow::updateControls()
{
    const bool edit = mode_ == Mode::Edit;
    type_->setEnabled(edit);
    for (QWidget *w : std::initializer_list<QWidget *>{save_, delete_, addPicture_, addDocument_, deleteFile_})
        w->setVisible(edit);
    // Adding a document depends on the mode alone, unlike adding a picture, so a document can be
    // chosen before its record is saved; store() then keeps it in pending_.
    for (QWidget *w : std::initializer_list<QWidget *>{save_, delete_, addDocument_})
        w->setEnabled(edit);
    addPicture_->setEnabled(edit && addPictureOn_);
    deleteFile_->setEnabled(edit && deleteFileOn_);
    purchasePanel_->setVisible(purchaseShown_);
    browseContract_->setEnabled(contractBrowsable_);
}

// Loading is tied to showing, so a window that is shown again reads the records afresh and starts
// at the first one.
void AttachmentWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activate();
}

// Accepting, rejecting and closing a QDialog that is on screen pass through done(), which makes
// this the common place to let the opener discard.
void AttachmentWindow::done(int result)
{
    opener_.discard();
    QDialog::done(result);
}

void AttachmentWindow::activate()
{
    loadRecords();
    clearEditors();
    if (browsing_.isEmpty()) {
        counter_->setText(AttachmentBrowsing::emptyListText());
        emptyStrip();
        return;
    }
    showRecord();
    showCounter();
}

void AttachmentWindow::loadRecords()
{
    QList<AttachmentRecord> loaded;
    // Reading into a local list means that a failed read leaves it empty, and browsing then starts
    // without records instead of keeping earlier ones.
    attempt(session_.prompt(), [&] { loaded = records_.records(lineId_); }, DbErrorForm::Labelled);
    pending_.clear();
    browsing_.start(loaded);
}

// Needs a position that shows a record, because shown() indexes without a check. Callers therefore
// test for an empty list, or rely on next() having returned true, before they come here.
void AttachmentWindow::showRecord()
{
    const AttachmentRecord &r = browsing_.shown();
    type_->setCurrentText(r.type);
    setEditorText(Amount, r.amountText());
    setEditorText(Sheets, r.sheets);
    setEditorText(BillNumber, r.billNumber);
    setEditorText(FileNumber, r.fileNumber);
    setEditorText(ContractNumber, r.contractNumber);
    setEditorText(Remark, r.remark);
    setEditorText(PurchaseOrder, r.purchaseOrder);
    // Taken from the boxes after filling them, because changed() compares what the boxes return.
    // An amount of 12.5 is remembered as "12.50", not in its stored form.
    storeOriginals();
    purchaseShown_ = !r.purchaseOrder.isEmpty();
    // A record with a purchase order leaves the contract button as the last one left it.
    if (!purchaseShown_)
        contractBrowsable_ = !r.contractNumber.isEmpty();
    pending_.clear();
    fillStrip(r.id);
    addPictureOn_ = true;
    deleteFileOn_ = false;
    updateControls();
}

void AttachmentWindow::showCounter()
{
    counter_->setText(browsing_.counterText());
}

// The originals are blanked with the boxes, so cleared editors count as unchanged. The type box is
// left alone, so a new record starts with the type that was last there.
void AttachmentWindow::clearEditors()
{
    for (int i = 0; i < EditorCount; ++i)
        setEditorText(i, QString());
    originals_ = QStringList(EditorCount);
}

QString AttachmentWindow::editorText(int editor) const
{
    if (const auto *line = qobject_cast<QLineEdit *>(editors_[editor]))
        return line->text();
    return static_cast<QPlainTextEdit *>(editors_[editor])->toPlainText();
}

void AttachmentWindow::setEditorText(int editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editors_[editor]))
        line->setText(text);
    else
        static_cast<QPlainTextEdit *>(editors_[editor])->setPlainText(text);
}

void AttachmentWindow::storeOriginals()
{
    originals_.clear();
    for (int i = 0; i < EditorCount; ++i)
        originals_ << editorText(i);
    typeOriginal_ = type_->currentText();
}

bool AttachmentWindow::changed() const
{
    // value() gives an empty string for an index that is not there, so the comparison also works
    // before any originals are stored. Files waiting in pending_ count as a change even when no
    // text was touched.
    for (int i = 0; i < EditorCount; ++i)
        if (editorText(i) != originals_.value(i))
            return true;
    return type_->currentText() != typeOriginal_ || !pending_.isEmpty();
}

AttachmentInput AttachmentWindow::input() const
{
    // The members are filled by position and are all strings, so the compiler would not notice two
    // of them swapped: the bill number comes before the file number here, unlike in the tab order.
    return {type_->currentText(),   editorText(Amount),         editorText(Sheets), editorText(BillNumber),
            editorText(FileNumber), editorText(ContractNumber), editorText(Remark)};
}

void AttachmentWindow::sendBackTo(const Refusal &refusal)
{
    // A refusal that does not name the sheet count goes to the amount box, including those for a
    // text that is too long and for a record that is gone.
    editors_[refusal.field == AttachmentRecords::SheetsField ? Sheets : Amount]->setFocus();
}

bool AttachmentWindow::save()
{
    const AttachmentInput in = input();
    // Remembered before the write, because appendSaved makes showsRecord() true and the steps
    // after it still need to know that the record was new.
    const bool isNew = !browsing_.showsRecord();
    AttachmentRecord saved;
    const bool ran = attempt(
        session_.prompt(),
        [&] { saved = isNew ? records_.add(lineId_, in, pending_) : records_.change(browsing_.shown().id, in); },
        DbErrorForm::Labelled, [this](const Refusal &refusal) { sendBackTo(refusal); });
    // After a failure nothing below runs, so the editors, the waiting files and the position stay
    // as they were and the user can try again.
    if (!ran)
        return false;
    storeOriginals();
    if (isNew) {
        // The waiting files are stored now; if they stayed here, changed() would go on reporting a
        // change. fillStrip then replaces their thumbnails with ones that carry database IDs.
        pending_.clear();
        browsing_.appendSaved(saved);
        fillStrip(saved.id);
        addPictureOn_ = true;
        updateControls();
    } else {
        browsing_.replaceShown(saved);
    }
    showCounter();
    if (isNew)
        session_.prompt().message(QStringLiteral("请添加票据图片"), AppInfo::title(), Prompt::Icon::None);
    return true;
}

// True lets the caller move on. That is the case when nothing changed and when the user declines,
// whose edits are then overwritten by the next record shown; input that checkBeforeMove refuses
// gives false and keeps the user where he is.
bool AttachmentWindow::offerToSave()
{
    if (!changed())
        return true;
    if (!session_.prompt().question(QStringLiteral("是否要保存修改后的数据？"), AppInfo::title(), Prompt::Icon::Warning))
        return true;
    // Checked here and not left to save(), which would accept a missing sheet count and store it
    // as 0.
    if (const auto refusal = AttachmentRecords::checkBeforeMove(input())) {
        showRefusal(session_.prompt(), *refusal);
        sendBackTo(*refusal);
        return false;
    }
    save();
    return true;
}

void AttachmentWindow::onPrevious()
{
    if (browsing_.isEmpty()) {
        clearEditors();
        counter_->setText(AttachmentBrowsing::clearedText());
        browsing_.rewind();
        addPictureOn_ = deleteFileOn_ = false;
        updateControls();
        return;
    }
    if (!offerToSave())
        return;
    // With 3 records and a fourth being typed, both answers lead to record 3: saving makes the new
    // one record 4 and this steps back from it, while declining steps back from the empty position
    // 4.
    browsing_.previous();
    clearEditors();
    showRecord();
    showCounter();
}

void AttachmentWindow::onNext()
{
    if (!offerToSave())
        return;
    // Asked after offerToSave, which may just have added a record: a fourth one saved at position
    // 4 counts here, so the step goes on to 5. False means the new-record position in edit mode
    // and an empty list in review mode, where nothing needs redrawing.
    if (browsing_.next(mode_ == Mode::Edit)) {
        clearEditors();
        showRecord();
        showCounter();
    } else if (mode_ == Mode::Edit) {
        clearEditors();
        counter_->setText(AttachmentBrowsing::newRecordText());
        emptyStrip();
        pending_.clear();
        // Without a stored record there is no ID to file a picture under, and the emptied strip
        // has nothing to delete.
        addPictureOn_ = deleteFileOn_ = false;
        updateControls();
    }
}

void AttachmentWindow::onDelete()
{
    if (browsing_.isEmpty())
        return;
    if (!session_.prompt().question(QStringLiteral("是否要删除当前的附件？"), AppInfo::title(), Prompt::Icon::Warning))
        return;
    if (!browsing_.showsRecord())
        return;
    const qint64 id = browsing_.shown().id;
    if (!attempt(session_.prompt(), [&] { records_.remove(id); }, DbErrorForm::Labelled))
        return;
    // The list follows only once the database delete has succeeded, so the position never runs
    // ahead of the stored rows. removeCurrent also picks the neighbour that showRecord displays
    // below.
    browsing_.removeCurrent();
    clearEditors();
    // Deleting the last remaining record leaves the window ready for typing a new one, with the
    // same hint that onNext shows past the end.
    if (browsing_.isEmpty()) {
        counter_->setText(AttachmentBrowsing::newRecordText());
        emptyStrip();
        addPictureOn_ = deleteFileOn_ = false;
        updateControls();
        return;
    }
    showRecord();
    showCounter();
}

// Rebuilds the whole strip from the database instead of patching it. The strip is emptied first,
// so a failed read leaves it blank rather than showing the files of another record.
void AttachmentWindow::fillStrip(qint64 attachmentId)
{
    emptyStrip();
    QList<AttachmentFiles::Thumbnail> thumbnails;
    attempt(
        session_.prompt(),
        [&] {
            session_.db().reconnect();
            thumbnails = files_.thumbnails(attachmentId);
        },
        DbErrorForm::Labelled);
    for (const auto &t : thumbnails)
        addThumbnail(t.icon, t.showsIcon(), t.id);
}

void AttachmentWindow::addThumbnail(const QByteArray &icon, bool showsIcon, qint64 fileId)
{
    QPixmap picture;
    // A document never gets as far as loadFromData, and a picture whose icon cannot be decoded
    // also ends up with the general file symbol.
    if (!showsIcon || !picture.loadFromData(icon))
        picture = style()->standardIcon(QStyle::SP_FileIcon).pixmap(ThumbnailSize);
    auto *item = new QListWidgetItem(QIcon(picture), QString(), strip_);
    item->setData(FileIdRole, fileId);
    // The newest item becomes the current one; store() relies on this when it marks the item as
    // pending through currentItem().
    strip_->setCurrentItem(item);
}

// clear() deletes the items but does not touch pending_, so a caller that drops waiting files has
// to clear that list as well.
void AttachmentWindow::emptyStrip()
{
    strip_->clear();
}

// Pictures and documents share this path and differ only in the caption, the filter and the
// prepare function passed in.
void AttachmentWindow::addFile(const QString &caption, const QString &filter,
                               StoredFilePreparation::Prepared (*prepare)(const QString &))
{
    const QString path = session_.prompt().openFileName(caption, QString(), filter);
    if (path.isEmpty())
        return;
    StoredFilePreparation::Prepared prepared;
    {
        // The inner scope ends the wait cursor before a message box can open.
        WaitCursor wait;
        prepared = prepare(path);
    }
    // The message and the file are tested separately, so a result that carries both shows its
    // message and still stores the file.
    if (!prepared.refusal.isEmpty())
        session_.prompt().message(prepared.refusal, AppInfo::title(), Prompt::Icon::Warning);
    if (prepared.file)
        store(*prepared.file);
}

void AttachmentWindow::store(const NewFile &file)
{
    if (!browsing_.showsRecord()) {
        // A record being typed: the file waits for its save.
        pending_.append(file);
        addThumbnail(file.icon, file.suffix == AttachmentFiles::pictureSuffix(), 0);
        // The first waiting file gets place 0, the second 1. The file ID of 0 is never looked up,
        // because the code that deletes or opens an item asks for PendingRole first.
        strip_->currentItem()->setData(PendingRole, int(pending_.size() - 1));
        return;
    }
    const qint64 attachmentId = browsing_.shown().id;
    if (!attempt(session_.prompt(), [&] { files_.store(attachmentId, file); }, DbErrorForm::Labelled))
        return;
    // Reading the strip again gives the new thumbnail its database ID, which opening and deleting
    // need.
    fillStrip(attachmentId);
    session_.prompt().message(StoredFilePreparation::storedNotice(file), AppInfo::title(), Prompt::Icon::None);
}

void AttachmentWindow::onDeleteFile()
{
    QListWidgetItem *item = strip_->currentItem();
    if (!item)
        return;
    if (!session_.prompt().question(QStringLiteral("确定要删除选定的图片？"), AppInfo::title()))
        return;
    const QVariant pending = item->data(PendingRole);
    if (pending.isValid()) {
        const int index = pending.toInt();
        pending_.removeAt(index);
        // Closes the gap in the places: with files 0, 1 and 2 waiting and 1 removed, the item that
        // held 2 now holds 1. Otherwise it would point past the end of pending_. The removed item
        // keeps its number, as it is deleted below.
        for (int i = 0; i < strip_->count(); ++i) {
            QListWidgetItem *other = strip_->item(i);
            if (other->data(PendingRole).isValid() && other->data(PendingRole).toInt() > index)
                other->setData(PendingRole, other->data(PendingRole).toInt() - 1);
        }
    } else {
        const qint64 fileId = item->data(FileIdRole).toLongLong();
        if (!attempt(session_.prompt(), [&] { files_.remove(fileId); }, DbErrorForm::Labelled))
            return;
    }
    // Deleting a QListWidgetItem also takes it out of its list. For a stored file this is reached
    // only after the database delete has succeeded.
    delete item;
    // The next deletion needs a fresh click, even though the strip may have moved its selection to
    // a neighbour.
    deleteFileOn_ = false;
    updateControls();
}

// A waiting file is taken from memory and a stored one is read whole from the database; both
// become the same Content, so the opener treats them alike.
void AttachmentWindow::onOpenFile(QListWidgetItem *item)
{
    if (!item)
        return;
    std::optional<AttachmentFiles::Content> content;
    const QVariant pending = item->data(PendingRole);
    if (pending.isValid()) {
        const NewFile &file = pending_[pending.toInt()];
        content = AttachmentFiles::Content{file.suffix, file.content};
    } else {
        const qint64 fileId = item->data(FileIdRole).toLongLong();
        const bool ran = attempt(
            session_.prompt(),
            [&] {
                session_.db().reconnect();
                content = files_.content(fileId);
            },
            DbErrorForm::Labelled);
        // A file deleted meanwhile gives no content without being a database error, so both cases
        // are tested.
        if (!ran || !content)
            return;
    }
    if (const auto refusal = opener_.open(content->suffix, content->bytes))
        session_.prompt().message(*refusal, AppInfo::title(), Prompt::Icon::Warning);
}
