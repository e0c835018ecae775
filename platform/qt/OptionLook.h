#pragma once

class QRadioButton;

// Narrows the look of an option button (already at its place) until its text fits.
void UseCompactOptionLook(QRadioButton* option);
