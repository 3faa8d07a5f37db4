#pragma once

#include "catalog/user.h"
#include "core/ui/dialogtypes.h"
#include "core/ui/mybaseframe.h"

#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TListView;
class TToolBar;

// The users of the register: in login mode a cashier taps a name (and types
// the password) or presents a card; in administrator mode an administrator
// adds, edits and deletes users and their rights.
class TUsersFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TUsersFrame(QWidget *parent = nullptr);
    ~TUsersFrame() override;

    void FillUsersList(bool AdminMode);
    void SelectDefaultUser();
    void EditUser(TUser &User);
    void onUserCardReaded(const QString &CardNumber);
    // The register menu hands its keys here while the frame is shown.
    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift);
    void UsersBackButtonClick();
    void AddUserButtonClick();
    void SaveUserButtonClick();

    // Called with nil after a login and when the administrator mode is left.
    TNotifyEvent onSetActiveUser;
    // The main form's close in login mode; the register menu sets it.
    TProc onCloseMainForm;

    QStackedWidget *UsersTabControl = nullptr;
    QWidget *UsersListTabItem = nullptr;
    QWidget *AddUserTabItem = nullptr;
    TListView *UsersListView = nullptr;
    TToolBar *UsersToolBar = nullptr;
    QLabel *UsersHeaderLabel = nullptr;
    QPushButton *AddUserButton = nullptr;
    QPushButton *UsersBackButton = nullptr;
    QPushButton *SaveUserButton = nullptr;

    QLineEdit *UserNameEdit = nullptr;
    QLineEdit *NameForRFEdit = nullptr;
    QLineEdit *UserPassEdit = nullptr;
    QLineEdit *CardNumberEdit = nullptr;
    QLineEdit *INNEdit = nullptr;
    QPushButton *VKButton = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *PassEnterButton = nullptr;
    QPushButton *CardEnterButton = nullptr;
    QPushButton *INNChoiseButton = nullptr;
    QCheckBox *AdminSwitch = nullptr;

    // Editor rows in screen order: the row text and its control.
    struct Row {
        QString text;
        QWidget *control;
    };
    const std::vector<Row> &EditorRows() const { return m_rows; }
    // The switch of a right, nil for none.
    QCheckBox *SwitchOf(bool TUser::*right) const;

    TUserList UsersList;
    TUser EditedUser;
    bool inEditUser = false;
    QString InputText;

private:
    void buildEditor();
    QLineEdit *addEditRow(QVBoxLayout *layout, const QString &text, QPushButton *&button, const QString &prompt);
    void addHeader(QVBoxLayout *layout, const QString &text);
    void UsersListViewItemClick(int index, bool onDelete);
    void UsersTabControlChange();
    void SetActiveUser(TUser &User);
    void askPassword(TUser &User);
    void inputInto(QLineEdit *edit, const QString &prompt, bool masked);
    bool refuseWithoutAdmin(const char *what);
    void selectItem(int index);
    int selectedIndex() const;

    std::vector<Row> m_rows;
    std::vector<std::pair<bool TUser::*, QCheckBox *>> m_switches;
    bool m_passEdited = false;
};
