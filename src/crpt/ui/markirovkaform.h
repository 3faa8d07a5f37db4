#pragma once

#include "core/ui/baseform.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TButtonsMenuFrame;
class TCertService;
class TMarkService;

// "Маркировка товаров": the entry to the marking screens and to EDI. It
// owns the global MarkService and CertService for its whole life; every
// screen it opens is a child of it, so none outlives them.
class TMarkirovkaForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMarkirovkaForm(QWidget *parent = nullptr);
    ~TMarkirovkaForm() override;

    // The screens of other subsystems, installed by the program block; each
    // makes its window with the page as owner and shows it.
    using TOpener = std::function<void(QWidget *owner)>;
    static void SetEDIOpener(TOpener opener);
    static void SetCheckMarksOpener(TOpener opener);

    void ShowPrintLabelsForm();
    void ShowDocs();
    void EDI();
    void CheckMarks();
    void ChangeUserButtonClick();
    void tgComboBoxChange(int index);

    QStackedWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *InfoTabItem = nullptr;
    QPushButton *ChangeUserButton = nullptr;
    QLabel *OrganizationLabel = nullptr;
    TButtonsMenuFrame *ButtonsMenuFrame = nullptr;
    QComboBox *tgComboBox = nullptr;
    // Set when FormCreate could not start the services; the page then shows
    // nothing but its error.
    QString CreateError;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void BackButtonClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateButtons();
    void StoreCertificate();
    void openOwned(QWidget *screen);

    std::unique_ptr<TCertService> m_certService;
    std::unique_ptr<TMarkService> m_markService;
    bool m_shown = false;
};
