// Finding a window's actions, widgets and timers by object name, the way
// tests reach the parts a user sees without knowing how the window holds them.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace pxw::test {

// The child of parent of type T named name, at any depth; a test that asks
// for a part the window does not have stops there, with the name.
template <class T>
T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("%s has no %s named %s", qPrintable(parent->objectName()), T::staticMetaObject.className(), name);
    return found;
}

// The action named name: a menu item, or a key of the window.
inline QAction* action(const QObject* parent, const char* name) { return child<QAction>(parent, name); }

// Triggers the check item name when its check mark is not on already, so
// that its handler sets the option as a user's click does.
inline void setChecked(const QObject* parent, const char* name, bool on)
{
    QAction* a = action(parent, name);
    if (a->isChecked() != on)
        a->trigger();
}

}  // namespace pxw::test
