#pragma once

#include <QString>

// Every EGAIS schema lives at <base>/WEGAIS/<schema>. The base is a setting;
// its default is the regulator's published one. Safe from any thread.
QString EgaisNamespaceBase();
void SetEgaisNamespaceBase(const QString &base);
QString EgaisNamespace(const QString &schema);

// Bumped on every change of the base, so documents can cache the URIs.
unsigned EgaisNamespaceGeneration();
