#pragma once

#include "AttachmentBrowsing.h"
#include "AttachmentFiles.h"
#include "AttachmentRecords.h"
#include "StoredFileOpener.h"
#include "StoredFilePreparation.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class Session;

// The attachment window (objectName "frm报销单附件", caption "附件信息"): the attachment
// records of one reimbursement line, one at a time, with the thumbnails of the shown
// record's stored pictures and documents, which a double-click opens. In review mode
// it only pages and opens; in edit mode records are typed, saved and deleted, and
// files added and deleted. A caller opens it modally:
//     AttachmentWindow window(session, lineId, AttachmentWindow::Mode::Review, parent);
//     window.exec();
class AttachmentWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Review, Edit };

    AttachmentWindow(Session &session, qint64 lineId, Mode mode, QWidget *parent = nullptr);
    ~AttachmentWindow() override;

    // The editors Text1(0) .. Text1(6).
    enum Editor { Amount, Sheets, BillNumber, FileNumber, ContractNumber, Remark, PurchaseOrder, EditorCount };

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void connectSignals();
    void applyMode();
    void updateControls();

    void activate();
    void loadRecords();
    void showRecord();
    void showCounter();
    void clearEditors();
    QString editorText(int editor) const;
    void setEditorText(int editor, const QString &text);
    void storeOriginals();
    bool changed() const;
    AttachmentInput input() const;
    void sendBackTo(const Refusal &refusal);

    bool save();
    bool offerToSave();
    void onPrevious();
    void onNext();
    void onDelete();

    void fillStrip(qint64 attachmentId);
    void addThumbnail(const QByteArray &icon, bool showsIcon, qint64 fileId);
    void emptyStrip();
    // Lets the user choose a file, prepares it under the wait cursor and stores it.
    void addFile(const QString &caption, const QString &filter,
                 StoredFilePreparation::Prepared (*prepare)(const QString &));
    // With the shown record at once; with a record being typed, at its save.
    void store(const NewFile &file);
    void onDeleteFile();
    void onOpenFile(QListWidgetItem *item);

    Session &session_;
    const qint64 lineId_;
    const Mode mode_;
    AttachmentRecords records_;
    AttachmentFiles files_;
    AttachmentBrowsing browsing_;
    StoredFileOpener opener_;
    // Files chosen while a new record is typed, stored with it by its save.
    QList<NewFile> pending_;
    QStringList originals_; // the editors' texts as last shown or saved
    QString typeOriginal_;
    bool addPictureOn_ = false;
    bool deleteFileOn_ = false;
    bool purchaseShown_ = false;    // the shown record has a purchase order
    bool contractBrowsable_ = true; // 浏览合同信息 is open

    QLabel *counter_;         // labCount
    QComboBox *type_;         // Combo1
    QList<QWidget *> editors_; // Text1(0) .. Text1(6)
    QPushButton *browseContract_; // Command6
    QWidget *purchasePanel_;  // Picture1
    QPushButton *viewPurchase_; // Command8
    QPushButton *addPicture_; // Label1(1)
    QPushButton *addDocument_; // Label1(6)
    QPushButton *deleteFile_; // Label1(2)
    QListWidget *strip_;      // MSFlexGrid3
    QPushButton *previous_;   // Command1
    QPushButton *next_;       // Command2
    QPushButton *save_;       // Command3
    QPushButton *delete_;     // Command5
    QPushButton *exit_;       // Command4
};
