#pragma once
// A base station's question number.

using BaseQuestionNumber = int;
