#pragma once

#include <QString>
#include <QWidget>

// Outlets of a screen's layout: after setupUi() a screen's base finds the widgets it works
// with by their object names.
namespace LayoutOutlets {

// The descendant of `view` named `name` if it is a T; null otherwise (or without a view).
template<class T>
T* find(QWidget* view, const char* name)
{
    return view ? view->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Every header panel and form row of the layout binds its numbered slots.
void bindPanels(QWidget* view);

// Lays the layout out at the size it was designed for, as soon as it is loaded: a screen sees
// its widgets' frames when its view loads, before the view is shown (Qt would otherwise size
// them only when they are first shown).
void layOutAtDesignSize(QWidget* view);

} // namespace LayoutOutlets
