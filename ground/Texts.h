#pragma once
// Every text the program shows or writes into a file, defined once in Texts.cpp. That file alone is
// compiled with a code page 936 execution character set, so each of these is code page 936 bytes.

#include <string_view>

// The window and its controls.
extern const std::string_view MainWindowTitle;
extern const std::string_view InputLabelText;
extern const std::string_view ClearButtonText;
extern const std::string_view HashLabelText;
extern const std::string_view PickFileButtonText;
extern const std::string_view HomePageButtonText;
extern const std::string_view SaveButtonText;
extern const std::string_view KindLabelText;
extern const std::string_view ReferenceLabelText;
extern const std::string_view CompareButtonText;

// What the two text fields show at start and what a file worker writes into them.
extern const std::string_view InputHint;
extern const std::string_view DropHint;
extern const std::string_view SingleFileNotice;
extern const std::string_view BusyNotice;

// A file description: path, "\r" FileSizeLabel FullWidthColon size ByteUnit "\r"
// CreationDateLabel FullWidthColon date. A report recognises file descriptions by
// CreationDateLabel.
extern const std::string_view FileSizeLabel;
extern const std::string_view ByteUnit;
extern const std::string_view CreationDateLabel;
extern const std::string_view FullWidthColon;
extern const std::string_view CreationDatePattern;

// Dialogs.
extern const std::string_view OpenDialogTitle;
extern const std::string_view MissingFolderWarning;
extern const std::string_view SaveDialogTitle;
// Description and pattern alternate, each pair one filter of the save dialog.
extern const std::string_view SaveFilterText;

// Report captions.
extern const std::string_view FileSourceCaption;
extern const std::string_view StringSourceCaption;
extern const std::string_view Crc32Caption;
extern const std::string_view Md5Caption;
extern const std::string_view Sha1Caption;
extern const std::string_view Sha256Caption;

// Message boxes of the comparison.
extern const std::string_view AttentionTitle;
extern const std::string_view CongratulationsTitle;
extern const std::string_view ReferenceMissingText;
extern const std::string_view SameDigestText;
extern const std::string_view DifferentDigestText;
