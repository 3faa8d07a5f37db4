#pragma once

namespace db {

class Connection;

// One level of a (possibly nested) transaction: started by the constructor,
// rolled back by the destructor unless committed, so an exception undoes
// exactly this level and leaves the outer ones open.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = false;
};

} // namespace db
