// The archive browser's small dialogs: the extraction target picker, the folder picker used
// when creating an archive, the password prompt, and the progress dialog with its Abort button
// that stays up while a job runs on the worker thread.
#pragma once

#include <QDialog>
#include <functional>

// The dialogs hold no signals of their own (no meta-object compiler in the build): their
// buttons are connected to lambdas.

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace kelm {

// A tree of the disk's folders; choosing one reports its path. The disk is read (and watched)
// only once the tree is first shown: until then it only remembers the folder it points at.
class TFolderTree {
public:
    explicit TFolderTree(QWidget* parent);
    QTreeView* View() const { return view_; }
    void Point(const QString& folder);
    // The chosen folder, or the folder pointed at while nothing else was chosen.
    QString Chosen() const;
    // Reads the disk's folders into the tree; called when its dialog shows.
    void Populate();

private:
    QWidget* parent_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* view_;
    QString pointed_;
};

class TFrmExtractTo : public QDialog {
public:
    explicit TFrmExtractTo(QWidget* parent = nullptr);
    // Shows the tree at the folder of an archive just opened.
    void PointAt(const QString& folder);
    QString Path() const;
    bool Result = false;

    QLineEdit* ExtractToEdit;
    TFolderTree ShellTreeView1;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* event) override;
};

class TFrmSelectDir : public QDialog {
public:
    explicit TFrmSelectDir(QWidget* parent = nullptr);
    QString Folder() const { return ShellTreeView1.Chosen(); }
    bool Result = false;

    TFolderTree ShellTreeView1;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* event) override;
};

class TFrmEnterPass : public QDialog {
public:
    explicit TFrmEnterPass(QWidget* parent = nullptr);
    QLineEdit* PasswordEdit;
    QPushButton* OkButton;
};

class TFrmMessage : public QDialog {
public:
    // `abort` asks the running job to stop and waits until it has.
    TFrmMessage(QWidget* parent, std::function<void()> abort);
    void SetMax(int maximum);
    void SetPosition(int position);
    // Before a job starts.
    void Reset() { finished_ = false; }
    // The job has ended: the dialog closes (unless Abort already closed it); when it comes
    // before the dialog is shown, the dialog closes as soon as it shows.
    void JobDone();

    QProgressBar* ProgressBar;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> abort_;
    bool finished_ = false;
};

} // namespace kelm
