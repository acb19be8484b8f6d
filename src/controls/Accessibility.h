#pragma once

#include <QColor>

class QWidget;

// How the window's own controls present themselves to screen readers.
//
// Qt describes a widget by its class: a colour swatch (a QFrame) reads as a
// frame, a clickable colour label as static text, and on Linux a combo box
// is named by its current value. InstallControlAccessibility() registers
// interfaces that present them as what they are: swatches and colour labels
// as buttons named by their caption with the colour as their value, combo
// boxes named by their label (buddy), and the navigation bar as a tab list.
// Safe to call more than once.
void InstallControlAccessibility();

// Gives widget an accessible role other than its class's (a QWidget used as
// a tab list, a button used as a page tab). Call before the widget is first
// asked for its interface.
void SetAccessibleRole(QWidget *widget, int role);

// Drops the interface Qt may have made for widget while it was being built,
// so that the next query makes the one its class or role calls for.
void RenewAccessibleInterface(QWidget *widget);

// Tells screen readers that widget's name (for a label: its text) changed,
// so a status line is read out as it changes.
void AnnounceNameChange(QWidget *widget);

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// Black or white, whichever is the more readable on background.
QColor ReadableOn(const QColor &background);
