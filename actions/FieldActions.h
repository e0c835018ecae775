#pragma once
// The two actions of push buttons that neither digest nor save.

#include <string_view>

// Empties InputArea, HashField and ReferenceField.
void ClearFields();

// Opens the product's web page in the desktop's browser.
void OpenHomePage();

inline constexpr std::string_view HomePageAddress = "https://velorin-hash.example.com/";
