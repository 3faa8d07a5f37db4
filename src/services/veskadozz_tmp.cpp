#include "services/veskadodatamodule.h"
void TVeskadoDataModule::LoadMarksData(const QString &) {}
void TVeskadoDataModule::GetFormBMarks(const QString &) {}
bool TVeskadoDataModule::GetServiceInfo() { return false; }
bool TVeskadoDataModule::GetPromo() { return false; }
bool TVeskadoDataModule::GetWhiteList() { return false; }
bool TVeskadoDataModule::GetShedule() { return false; }
void TVeskadoDataModule::SendReturnChecksToNegatives() {}
void TVeskadoDataModule::GetSoldMarks(const QString &, int, QStringList &) {}
bool TVeskadoDataModule::GetTaskPrint() { return false; }
bool TVeskadoDataModule::SendTaskPrintResult(const std::vector<TCheck *> &) { return false; }
bool TVeskadoDataModule::SendDocToReturn(TEGAISTTN &) { return false; }
void TVeskadoDataModule::CreateTaskPrintOnTTN(TEGAISTTN &) {}
bool TVeskadoDataModule::MatchInnKpp(const QString &, const QString &, const QString &) { return false; }
void TVeskadoDataModule::SaveTaskCheck(TCheck &, const TEGAISTTN &, TDBKassaDataModule &) {}
