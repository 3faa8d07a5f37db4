/*
 * Gives these TVeskadoDataModule methods bodies that do nothing: the void ones leave their
 * arguments untouched, so GetSoldMarks returns the caller's list as it was, and the bool ones
 * report false.
 */
#include "services/veskadodatamodule.h"
void TVeskadoDataModule::LoadMarksData(const QString &) {}
void TVeskadoDataModule::GetFormBMarks(const QString &) {}
void TVeskadoDataModule::SendReturnChecksToNegatives() {}
void TVeskadoDataModule::GetSoldMarks(const QString &, int, QStringList &) {}
void TVeskadoDataModule::GetTaskPrint() {}
bool TVeskadoDataModule::SendTaskPrintResult(const std::vector<TCheck *> &) { return false; }
bool TVeskadoDataModule::SendDocToReturn(TEGAISTTN &) { return false; }
void TVeskadoDataModule::CreateTaskPrintOnTTN(TEGAISTTN &) {}
void TVeskadoDataModule::SaveTaskCheck(TCheck &, const TEGAISTTN &, TDBKassaDataModule &) {}
