/*
 * Gives each save test a temporary folder as its current one, so that a relative name typed in the
 * save window lands there and its bytes can be compared. PrepareDraft and DraftFile describe the
 * same test, once as the editor's variables and once as file bytes, and have to be changed
 * together. SaveAs works on the save window, which the caller opens first.
 */
#include "SaveFixture.h"

#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

void SaveTest::SetUp() {
    ZetTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    // Remembered before the change, as TearDown needs it to go back.
    startFolder_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
}

void SaveTest::TearDown() {
    // Done before folder_ is destroyed, which deletes the folder: the process must not be left
    // standing in a folder that is gone.
    QDir::setCurrent(startFolder_);
    ZetTest::TearDown();
}

std::string SaveTest::Read(const QString& name) const {
    QFile file(folder_.filePath(name));
    // Not fatal, since a function that returns a value cannot use ASSERT. A missing file is
    // reported and gives an empty string.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll().toStdString();
}

void SaveTest::Write(const QString& name, const std::string& bytes) const {
    QFile file(folder_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when it goes out of scope, so the bytes are on disk once the function
    // returns.
    file.write(bytes.data(), qint64(bytes.size()));
}

// With no subfolder given the folder itself is listed. Hidden entries matter because a test saved
// under an empty name is called ".zet".
QStringList SaveTest::Entries(const QString& subfolder) const {
    return QDir(folder_.filePath(subfolder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

void PrepareDraft() {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    Form1->DraftQuestionCount = 2;
    Form1->DraftVariantCount = 2;
    Form1->DraftIndex = 2;
    // Answers 3 and 4 are filled although the test has two answers; neither may turn up in the
    // file, and DraftFile leaves them out.
    const std::pair<Column, const char*> slot1[] = {{Column::Question, "Столица Франции?"},
                                                    {Column::Answer1, "Париж"},
                                                    {Column::Answer2, "Лион"},
                                                    {Column::Answer3, "не в тесте"},
                                                    {Column::Answer4, "тоже нет"},
                                                    {Column::Correct, "1"}};
    const std::pair<Column, const char*> slot2[] = {
        {Column::Question, "2 + 2"}, {Column::Answer1, "3"}, {Column::Answer2, "4"},
        {Column::Answer3, ""},       {Column::Answer4, ""},  {Column::Correct, "2"}};
    for (const auto& [column, text] : slot1) {
        // The bank holds Windows-1251 bytes, while the literals here are UTF-8.
        Form1->DraftBank.Store(column, 1, Cp1251(QString::fromUtf8(text)));
    }
    for (const auto& [column, text] : slot2) {
        Form1->DraftBank.Store(column, 2, Cp1251(QString::fromUtf8(text)));
    }
}

std::string DraftFile() {
    return "2\r\n2\r\n" + Cp1251(QStringLiteral("Столица Франции?\r\nПариж\r\nЛион\r\n")) +
           "1\r\n2 + 2\r\n3\r\n4\r\n2\r\n";
}

void SaveAs(const QString& name) {
    Form2->Edit1->selectAll();
    QTest::keyClick(Form2->Edit1, Qt::Key_Delete);
    TypeText(Form2->Edit1, name);
    Click(Form2->Button1);
}
