/*
 * Declares event dispatch and the two button actions it wires directly.
 */
#pragma once

#include "frame/WindowEvent.h"

#include <string_view>

void DispatchEvent(const WindowEvent& event);
void ClearFields();
void OpenHomePage();

// The product's web page.
inline constexpr std::string_view HomePageAddress = "https://velorin-hash.example.com/";
