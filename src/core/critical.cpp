/*
 * Defines the global pointer to the shared locks, null until assigned.
 */
#include "core/critical.h"

TCritical *Critical = nullptr;
