#pragma once
// How the text view formats a file's text: a general format for every file,
// then a format of the file's type, and for source-data (".mcd") files the
// comments, section markers and keywords in colour. Each is a step that
// formats a range of the text over what the steps before it formatted.

#include <string>
#include <vector>

#include "platform/ui/rich_edit.h"

// The format of the whole text before anything else, for every file type.
platform::ui::CharFormat GeneralTextFormat();

// The steps after the general format, in order, for a text shown as the
// file type (0 a tree group's message, 1 source data, 2 mapping result, any
// other type keeps the general format). In a source-data text each comment,
// section marker and keyword is coloured where it first occurs in the text.
std::vector<platform::ui::FormatSpan> FileTypeFormatting(const std::string& text, int file_type);
