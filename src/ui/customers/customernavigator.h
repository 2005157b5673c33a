#pragma once

class CustomerRecordWindow;
class CustomerSearchWindow;
class DataSet;
class QWidget;
class WindowHost;

// What the customer windows reach through the program instead of looking it up: the
// current customer, and the record, purchases and redemption windows for a customer.
class CustomerNavigator {
  public:
    enum class Redemption { ByPoints, ByQuantities };

    virtual ~CustomerNavigator() = default;

    // The open search window's shared customer list, whose current row is the current
    // customer; nullptr when the search window is closed.
    virtual DataSet *currentCustomers() const = 0;
    // Where the customer windows open theirs.
    virtual WindowHost *host() const = 0;
    // Opens the record window of the search window's current customer (adding: on a new
    // one), or brings the open one to the front.
    virtual QWidget *openRecord(CustomerSearchWindow *search, bool adding) = 0;
    // The purchases of the customer the record shows (F11, after the password).
    virtual void openPurchases(CustomerRecordWindow *record) = 0;
    // F6 and F7 of the record: the record gives way while the redemption window is open.
    virtual void openRedemption(Redemption kind, CustomerRecordWindow *record) = 0;
};
