#pragma once

#include "editor/EditorFixture.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

// The program started in a folder of its own, which is the current folder
// while a test runs.
class SaveTest : public ZetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bytes of a file in the folder.
    std::string Read(const QString& name) const;

    // Writes `bytes` to a file in the folder.
    void Write(const QString& name, const std::string& bytes) const;

    // The names of the entries in the folder, sorted, hidden ones included.
    QStringList Entries(const QString& subfolder = {}) const;

    QTemporaryDir folder_;
    QString startFolder_;
};

// Puts a test of two questions with two answers into the editor's variables,
// as the wizard leaves them on its final screen, and shows the editor.
void PrepareDraft();

// The test file PrepareDraft's test is written as.
std::string DraftFile();

// Types `name` into the save window's field, replacing what it held, and
// presses "Cохранить".
void SaveAs(const QString& name);
