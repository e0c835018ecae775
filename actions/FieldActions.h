#pragma once
// The two actions of push buttons that neither digest nor save.

// Empties InputArea, HashField and ReferenceField.
void ClearFields();

// Opens the product's web page, the address the build was configured with, in the desktop's
// browser.
void OpenHomePage();
