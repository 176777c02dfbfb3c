#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>

// Layout outlets in numbered slots: each slot gets the descendant of `root` named `prefix`
// followed by its number (1, 2, ...), or null when the layout has none of that type.
template<class T>
void bindNumberedSlots(QWidget* root, const char* prefix, std::initializer_list<QPointer<T>*> outlets)
{
    int number = 0;
    for (QPointer<T>* slot : outlets)
        *slot = root->findChild<T*>(QString::fromLatin1(prefix) + QString::number(++number));
}
