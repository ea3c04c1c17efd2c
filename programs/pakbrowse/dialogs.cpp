// The archive browser's small dialogs: see dialogs.h.
#include "programs/pakbrowse/dialogs.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kelm {

// Builds the browser's dialogs and the folder tree that two of them share. A tree stays empty
// until its dialog is shown; a folder given to it earlier is remembered and selected then. The
// pickers report through Result and their path, which the caller reads after the dialog closes.
// The progress dialog is closed by JobDone or by its Abort button, and copes with a job that ends
// before it is on screen.
TFolderTree::TFolderTree(QWidget* parent) : parent_(parent), view_(new QTreeView(parent)) {
    view_->header()->hide();
}

void TFolderTree::Populate() {
    // The model is built once, so later shows keep the tree and its selection.
    if (model_) return;
    model_ = new QFileSystemModel(parent_);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    view_->setModel(model_);
    // The columns after the name (size, type, date) say nothing useful about a folder to pick.
    for (int column = 1; column < model_->columnCount(); ++column)
        view_->hideColumn(column);
    if (!pointed_.isEmpty()) Point(pointed_);
}

// The folder is stored even when it cannot be selected yet. With a model, a folder that does not
// exist leaves the view's selection as it was.
void TFolderTree::Point(const QString& folder) {
    pointed_ = folder;
    if (!model_) return;
    const QModelIndex index = model_->index(folder);
    if (!index.isValid()) return;
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

QString TFolderTree::Chosen() const {
    const QModelIndex index = model_ ? view_->currentIndex() : QModelIndex();
    return index.isValid() ? model_->filePath(index) : pointed_;
}

namespace {

// The buttons belong to the parent widget; the row has no owner until the caller adds it to a
// layout.
QHBoxLayout* OkCancelRow(QPushButton*& ok, QPushButton*& cancel, QWidget* parent) {
    auto* row = new QHBoxLayout;
    ok = new QPushButton("Ok", parent);
    cancel = new QPushButton("Cancel", parent);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// "Ok" sets the result flag and closes, "Cancel" clears it and closes.
void ConnectOkCancel(QDialog& dialog, QPushButton* ok, QPushButton* cancel, bool& result) {
    // The flag is captured by reference, so it must live as long as the dialog; both callers pass
    // their own Result member.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, &result] {
        result = true;
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog, &result] {
        result = false;
        dialog.reject();
    });
}

} // namespace

TFrmExtractTo::TFrmExtractTo(QWidget* parent)
    : QDialog(parent, Qt::Tool), ExtractToEdit(new QLineEdit(this)), ShellTreeView1(this) {
    setWindowTitle(" ");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Extract Path", this));
    layout->addWidget(ExtractToEdit);
    layout->addWidget(ShellTreeView1.View());
    layout->addLayout(OkCancelRow(OkButton, CancelButton, this));
    resize(360, 420);
    // A click copies the path into the edit, and Path reads the edit, so a typed path counts as
    // well. PointAt alone leaves the edit unchanged.
    QObject::connect(ShellTreeView1.View(), &QTreeView::clicked, this,
                     [this] { ExtractToEdit->setText(ShellTreeView1.Chosen()); });
    ConnectOkCancel(*this, OkButton, CancelButton, Result);
}

void TFrmExtractTo::PointAt(const QString& folder) {
    ShellTreeView1.Point(folder);
}

QString TFrmExtractTo::Path() const {
    return ExtractToEdit->text();
}

void TFrmExtractTo::showEvent(QShowEvent* event) {
    // The main window reuses this dialog, so an "Ok" from an earlier showing must not count for
    // this one.
    Result = false;
    ShellTreeView1.Populate();
    QDialog::showEvent(event);
}

TFrmSelectDir::TFrmSelectDir(QWidget* parent) : QDialog(parent, Qt::Tool), ShellTreeView1(this) {
    setWindowTitle(" ");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ShellTreeView1.View());
    layout->addLayout(OkCancelRow(OkButton, CancelButton, this));
    resize(360, 420);
    ConnectOkCancel(*this, OkButton, CancelButton, Result);
}

void TFrmSelectDir::showEvent(QShowEvent* event) {
    ShellTreeView1.Populate();
    QDialog::showEvent(event);
}

// Closing the prompt without "Ok" does not clear the edit, and the caller reads its text whatever
// the outcome.
TFrmEnterPass::TFrmEnterPass(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint),
      PasswordEdit(new QLineEdit(this)), OkButton(new QPushButton("Ok", this)) {
    setWindowTitle("Enter Password");
    PasswordEdit->setMaxLength(20);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter the QVP's password", this));
    layout->addWidget(PasswordEdit);
    layout->addWidget(OkButton, 0, Qt::AlignHCenter);
    QObject::connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });
}

TFrmMessage::TFrmMessage(QWidget* parent, std::function<void()> abort)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ProgressBar(new QProgressBar(this)), Button1(new QPushButton("Abort", this)),
      abort_(std::move(abort)) {
    setWindowTitle("Progress");
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    resize(320, 90);
    QObject::connect(Button1, &QPushButton::clicked, this, [this] {
        // Disabled before abort_, which waits for the job, so one press gives one request.
        // showEvent enables it again.
        Button1->setEnabled(false);
        if (abort_) abort_();
        reject();
    });
}

void TFrmMessage::SetMax(int maximum) {
    // Qt shows a busy indicator for the range 0 to 0, so an empty job gets a maximum of 1.
    ProgressBar->setMaximum(std::max(maximum, 1));
}

void TFrmMessage::SetPosition(int position) {
    // QProgressBar ignores a value above its maximum; clamped, 120 of 100 shows as full.
    ProgressBar->setValue(std::min(position, ProgressBar->maximum()));
}

void TFrmMessage::JobDone() {
    // Kept even when the dialog is hidden, so that showEvent can see an early end. After Abort the
    // dialog is already hidden and accept is skipped.
    finished_ = true;
    if (isVisible()) accept();
}

void TFrmMessage::showEvent(QShowEvent* event) {
    Button1->setEnabled(true);
    ProgressBar->setMaximum(100);
    ProgressBar->setValue(0);
    QDialog::showEvent(event);
    // Queued, so the dialog closes from its event loop and not in the middle of being shown.
    if (finished_) QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

} // namespace kelm
