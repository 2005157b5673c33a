#pragma once

class CustomerRecordWindow;
class DataSet;
class QWidget;

// What the customer windows reach through the program instead of looking it up: the
// current customer, and the record, purchases and redemption windows for a customer.
class CustomerNavigator {
  public:
    enum class Redemption { ByPoints, ByQuantities };
    // The reference lists the record's buttons open.
    enum class List { Professions, SalaryRanges, FootballTeams };

    virtual ~CustomerNavigator() = default;

    // The shared customer list's rows while the search window is open, whose current row
    // is the current customer; nullptr when the search window is closed.
    virtual DataSet *currentCustomers() const = 0;
    // The purchases of the customer the record shows (F11, after the password).
    virtual void openPurchases(CustomerRecordWindow *record) = 0;
    // F6 and F7 of the record: the record gives way while the redemption window is open.
    virtual void openRedemption(Redemption kind, CustomerRecordWindow *record) = 0;
    // A reference list, modal over the record; the record reads its lists again after.
    virtual void openList(List list, CustomerRecordWindow *record) = 0;
};
