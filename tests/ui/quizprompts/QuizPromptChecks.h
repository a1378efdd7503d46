/*
 * Compares a prompt's labels and buttons, found by name, with rows of expected values, so that a
 * test can state a form as a table. Both checks take their rows in order; a wrong property is
 * reported and the check goes on, but a missing widget ends it. Widgets without a row go
 * unnoticed.
 */
#pragma once
// Row checks of the quiz prompts' labels and buttons.

#include "ui/dialogs/PromptTestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

struct QuizPromptLabelRow
{
    const char *name;
    QRect geometry;
    QString text;
    Qt::Alignment alignment;
    bool wordWrap;
    QString style;
};

struct QuizPromptButtonRow
{
    const char *name;
    QRect geometry;
    QString text;
    QString style;
    bool autoDefault;
    bool isDefault;
};

inline void expectQuizPromptLabels(QDialog &dialog, std::initializer_list<QuizPromptLabelRow> rows)
{
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QLabel *label = promptLabel(dialog, row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), row.geometry);
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(label->alignment(), row.alignment);
        EXPECT_EQ(label->wordWrap(), row.wordWrap);
        EXPECT_EQ(label->styleSheet(), row.style);
    }
}

inline void expectQuizPromptButtons(QDialog &dialog, std::initializer_list<QuizPromptButtonRow> rows)
{
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QPushButton *button = promptButton(dialog, row.name);
        // Returns from this helper only; the remaining rows are skipped, yet the calling test runs
        // on.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), row.geometry);
        EXPECT_EQ(button->text(), row.text);
        // Not part of the row: each listed button must have no tooltip.
        EXPECT_TRUE(button->toolTip().isEmpty());
        EXPECT_EQ(button->styleSheet(), row.style);
        EXPECT_EQ(button->autoDefault(), row.autoDefault);
        EXPECT_EQ(button->isDefault(), row.isDefault);
    }
}
